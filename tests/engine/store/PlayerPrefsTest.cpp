/*
 * Tests the static PlayerPrefs calls, which go to the PrefsStore last given to Use, or to an
 * interim in-memory store once a write arrives with none in use. The current store is shared by
 * the whole process, so the fixture resets it before and after each test and clears the captured
 * log that the warning counts read. The tests cover running without a store, forwarding to one,
 * and destroying or replacing it.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PrefsStore.h"

namespace engine {
namespace {

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::Use(nullptr);
    Debug::ClearCapture();
  }
  void TearDown() override { PlayerPrefs::Use(nullptr); }

  static size_t NoStoreWarnings() {
    size_t count = 0;
    for (const std::string& line : Debug::Captured()) {
      if (line.find("no store in use") != std::string::npos) ++count;
    }
    return count;
  }
};

// Reads and deletes without a store must not create one. The first write does, with one warning
// that later writes don't repeat.
TEST_F(PlayerPrefsTest, WithoutAStoreReadsDefaultAndWritesStayInMemory) {
  EXPECT_EQ(nullptr, PlayerPrefs::Current());
  EXPECT_EQ(500, PlayerPrefs::GetInt("COINS", 500));
  EXPECT_EQ(0.5f, PlayerPrefs::GetFloat("SOUND_VOLUME", 0.5f));
  EXPECT_EQ("none", PlayerPrefs::GetString("Name", "none"));
  EXPECT_FALSE(PlayerPrefs::HasKey("COINS"));
  PlayerPrefs::DeleteKey("COINS");
  PlayerPrefs::DeleteAll();
  EXPECT_EQ(nullptr, PlayerPrefs::Current());
  EXPECT_EQ(0u, NoStoreWarnings());

  PlayerPrefs::SetInt("COINS", 400);
  ASSERT_NE(nullptr, PlayerPrefs::Current());
  EXPECT_TRUE(PlayerPrefs::Current()->InMemoryOnly());
  EXPECT_EQ(400, PlayerPrefs::GetInt("COINS", 500));
  PlayerPrefs::SetString("Name", "Ada");
  EXPECT_EQ("Ada", PlayerPrefs::GetString("Name"));
  EXPECT_EQ(1u, NoStoreWarnings());

  // Use(nullptr) drops the interim store, so the 400 written above is gone and the default 500
  // comes back.
  PlayerPrefs::Use(nullptr);
  EXPECT_EQ(500, PlayerPrefs::GetInt("COINS", 500));
}

TEST_F(PlayerPrefsTest, ForwardsEveryCallToTheStoreInUse) {
  auto store = PrefsStore::InMemory();
  PlayerPrefs::Use(store.get());
  EXPECT_EQ(store.get(), PlayerPrefs::Current());

  PlayerPrefs::SetInt("COINS", 420);
  PlayerPrefs::SetFloat("SOUND_VOLUME", 0.75f);
  PlayerPrefs::SetString("Name", "Ada");
  EXPECT_EQ(420, store->GetInt("COINS"));
  EXPECT_EQ(0.75f, store->GetFloat("SOUND_VOLUME"));
  EXPECT_EQ("Ada", store->GetString("Name"));

  store->SetInt("Direct", 3);
  EXPECT_EQ(3, PlayerPrefs::GetInt("Direct"));
  // Direct holds an int, so the float read gives its default, not 3 converted.
  EXPECT_EQ(-1.0f, PlayerPrefs::GetFloat("Direct", -1.0f));
  EXPECT_TRUE(PlayerPrefs::HasKey("Direct"));
  PlayerPrefs::DeleteKey("Direct");
  EXPECT_FALSE(store->HasKey("Direct"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(store->HasKey("COINS"));
  EXPECT_EQ(0u, NoStoreWarnings());
}

TEST_F(PlayerPrefsTest, DestroyedStoreStopsBeingCurrent) {
  {
    auto store = PrefsStore::InMemory();
    PlayerPrefs::Use(store.get());
    PlayerPrefs::SetInt("COINS", 1);
  }
  // The store must unregister itself when destroyed, or this pointer would dangle.
  EXPECT_EQ(nullptr, PlayerPrefs::Current());
  EXPECT_EQ(9, PlayerPrefs::GetInt("COINS", 9));
}

TEST_F(PlayerPrefsTest, UsingAStoreDropsTheInterimMemoryStore) {
  PlayerPrefs::SetInt("COINS", 1);
  auto store = PrefsStore::InMemory();
  PlayerPrefs::Use(store.get());
  EXPECT_EQ(9, PlayerPrefs::GetInt("COINS", 9));
  PlayerPrefs::Use(nullptr);
  EXPECT_EQ(9, PlayerPrefs::GetInt("COINS", 9));
}

}  // namespace
}  // namespace engine
