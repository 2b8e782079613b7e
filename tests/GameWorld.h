#pragma once
// A headless world with an in-memory store, for game code.
#include "TestWorld.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PrefsStore.h"

class GameWorldTest : public WorldTest {
 protected:
  GameWorldTest() : store(engine::PrefsStore::InMemory()) { engine::PlayerPrefs::Use(store.get()); }
  ~GameWorldTest() override { engine::PlayerPrefs::Use(nullptr); }

  std::unique_ptr<engine::PrefsStore> store;
};
