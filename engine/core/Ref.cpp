/*
 * Reports use of a null Ref; the atomic exchange lets just one caller log, while the assert is
 * reached every time.
 */
#include "engine/core/Ref.h"

#include <atomic>
#include <cassert>

#include "engine/core/Debug.h"

namespace engine {

void ReportNullRefUse() {
  static std::atomic<bool> reported{false};
  if (!reported.exchange(true)) {
    Debug::LogError("A Ref whose object is gone (or was never set) was used with -> or *");
  }
  assert(false && "a null Ref was dereferenced");
}

}  // namespace engine
