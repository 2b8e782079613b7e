// A picture as the game loads one: a .png under the asset root.
#include <cstddef>
#include <cstdint>

#include "FuzzFiles.h"
#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Debug::SetStderr(false);
    engine::Resources::SetRoot(fuzzfiles::Folder());
    return true;
  }();
  (void)quiet;
  fuzzfiles::Write("picture.png", data, size);
  engine::Resources::LoadTexture("picture");
  engine::Resources::UnloadAll();
  engine::Debug::ClearCapture();
  return 0;
}
