#pragma once
// A headless world with an in-memory store, for game code.
#include <string>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/ui/LayoutLibrary.h"
#include "game/content/GameLayouts.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PrefsStore.h"

class GameWorldTest : public WorldTest {
 protected:
  GameWorldTest() : store(engine::PrefsStore::InMemory()) { engine::PlayerPrefs::Use(store.get()); }
  ~GameWorldTest() override { engine::PlayerPrefs::Use(nullptr); }

  std::unique_ptr<engine::PrefsStore> store;
};

// The shipped layouts, read once per process, for tests that build panels
// the way the scenes do.
inline void LoadShippedLayouts() {
  static const std::string error = [] {
    std::string e;
    game::GameLayouts::Load(NITRO_SOURCE_ASSETS, e);
    return e;
  }();
  ASSERT_EQ(error, "");
}
