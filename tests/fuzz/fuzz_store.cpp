// The store opened on whatever bytes lie at its path: it must check them,
// move them aside or read them, and then take reads and writes.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "FuzzFiles.h"
#include "engine/core/Debug.h"
#include "engine/store/PrefsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Debug::SetStderr(false);
    return true;
  }();
  (void)quiet;
  const std::filesystem::path dir = fuzzfiles::Folder() / "store";
  std::filesystem::remove_all(dir);
  fuzzfiles::Write("store/prefs.sqlite", data, size);
  {
    auto store = engine::PrefsStore::Open(dir);
    store->GetInt("COINS", 500);
    store->GetFloat("SOUND_VOLUME", 1);
    store->GetString("Name");
    store->SetInt("COINS", store->GetInt("COINS", 500) + 1);
    store->DeleteKey("Name");
  }
  engine::Debug::ClearCapture();
  return 0;
}
