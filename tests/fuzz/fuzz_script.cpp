// Test scripts through the parser and the core's and the store's commands, in a world
// with an in-memory store, as --script runs them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/ScriptRunner.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PrefsStore.h"
#include "engine/store/StoreScriptCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::World* world = [] {
    engine::Debug::SetStderr(false);
    auto* w = new engine::World();
    engine::ScriptRunner::RegisterCoreCommands();
    engine::RegisterStoreScriptCommands();
    return w;
  }();
  (void)world;
  auto store = engine::PrefsStore::InMemory();
  engine::PlayerPrefs::Use(store.get());
  engine::ScriptRunner runner;
  runner.LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.script");
  // Frames pass one Advance at a time; a long wait is cut short here.
  for (int i = 0; i < 2000 && runner.Advance() == engine::ScriptRunner::State::Running; ++i) {
  }
  engine::PlayerPrefs::Use(nullptr);
  engine::Debug::ClearCapture();
  return 0;
}
