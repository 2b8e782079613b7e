/*
 * Exercises level progress: which levels are unlocked, the stars and times achieved, the level
 * offered next, and the manager's life across scene loads. Progress sits in PlayerPrefs under keys
 * made of the level type and the level's position in its list, so reordering a list would move
 * stored progress to other levels. Completing a level sets the flag of the following position and
 * stores a separate follow-on index, which GetNextLevel reads. Many checks read the keys directly,
 * because some of the written positions have no level to ask about.
 */
#include <gmock/gmock.h>

#include <set>
#include <vector>

#include "DataFixtures.h"
#include "GameWorld.h"
#include "game/content/MainMenuScene.h"
#include "game/data/LevelsManager.h"

using namespace engine;
using namespace game;
using datatest::Levels;

namespace {

class LevelsManagerTest : public GameWorldTest {
 protected:
  // Made like the menu scene makes it, then one frame so that it has begun working.
  LevelsManager* Make(int easy = 10, int hard = 3, int free = 2, bool isTesting = false) {
    LevelsManager* manager = datatest::Spawn<LevelsManager>("LevelsManager", [&](LevelsManager& m) {
      m.easyLevels = Levels(LevelType::EASY, easy);
      m.hardLevels = Levels(LevelType::HARD, hard);
      m.freeLevels = Levels(LevelType::FREE, free);
      m.isTesting = isTesting;
    });
    Frames(1);
    return manager;
  }
  // Reads the flags by key instead of asking the manager, so it can also see a flag just past the
  // end of the list. The bound is exclusive: 11 covers positions 0 to 10.
  static std::vector<int> UnlockedEasy(int upTo) {
    std::vector<int> out;
    for (int i = 0; i < upTo; ++i) {
      if (PlayerPrefs::GetInt("EASYLevel" + std::to_string(i) + "Unlocked") == 1) out.push_back(i);
    }
    return out;
  }
};

TEST_F(LevelsManagerTest, FreshInstallUnlocksOnlyTheFirstEasyAndHardLevel) {
  LevelsManager* m = Make();
  EXPECT_EQ(LevelsManager::Instance(), m);
  for (int i = 0; i < m->easyLevels.Count(); ++i) {
    EXPECT_EQ(m->IsLevelUnlocked(m->easyLevels[i].get()), i == 0) << "easy " << i;
    EXPECT_EQ(m->GetLevelStarsAchieved(m->easyLevels[i].get()), 0);
    EXPECT_EQ(m->GetLevelTime(m->easyLevels[i].get()), 0.0f);
  }
  for (int i = 0; i < m->hardLevels.Count(); ++i) {
    EXPECT_EQ(m->IsLevelUnlocked(m->hardLevels[i].get()), i == 0) << "hard " << i;
  }
  EXPECT_EQ(PlayerPrefs::GetInt("EASYLevel0Unlocked"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("HARDLevel0Unlocked"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("FREELevel0Unlocked"));  // no free level is unlocked
  EXPECT_EQ(m->GetNextLevel(LevelType::EASY), m->easyLevels[0]);
  EXPECT_EQ(m->GetNextLevel(LevelType::HARD), m->hardLevels[0]);
  // Free play has no follow-on level, so null is the normal answer here and callers must expect
  // it.
  EXPECT_EQ(m->GetNextLevel(LevelType::FREE), nullptr);
  EXPECT_EQ(m->currentSelectedLevel, nullptr);
}

TEST_F(LevelsManagerTest, CompletingALevelUnlocksTheNextAndMovesTheFollowOnIndex) {
  // The follow-on index is the position plus one, wrapped at the list's length, but the unlock
  // flag is not wrapped: position 9 of ten stores index 0 and sets flag 10. Flag 0 appears in each
  // row because start-up sets it. In the {7, 3} row flags 8 and 4 both stay, while the index ends
  // at 4.
  const struct {
    const char* name;
    std::vector<int> completed;  // Easy positions, in order
    int next;
    std::vector<int> unlocked;   // Easy flags 0..10 holding 1 afterwards
  } cases[] = {
      {"first", {0}, 1, {0, 1}},
      {"last of ten wraps to the first", {9}, 0, {0, 10}},  // flag 10 names no level
      {"an early level again moves the index back", {7, 3}, 4, {0, 4, 8}},
      {"the same level twice", {2, 2}, 3, {0, 3}},
      {"a run through", {0, 1, 2}, 3, {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    // Must come before Make, since start-up writes the first unlock flags; clearing afterwards
    // would remove them.
    store->DeleteAll();
    LevelsManager* m = Make();
    for (int i : c.completed) m->UnlockAndSetNextLevel(m->easyLevels[i].get());
    // The default of -1 tells a missing key from an index that wrapped to 0.
    EXPECT_EQ(PlayerPrefs::GetInt("NextEASYLevel", -1), c.next) << c.name;
    EXPECT_EQ(m->GetNextLevel(LevelType::EASY), m->easyLevels[c.next]) << c.name;
    EXPECT_EQ(UnlockedEasy(11), c.unlocked) << c.name;
    EXPECT_FALSE(PlayerPrefs::HasKey("NextHARDLevel")) << c.name;
    // The old manager has to be gone before the next row makes its own, because a second manager
    // does not take the first one's place.
    Destroy(m->gameObject());
    Frames(1);
  }
}

TEST_F(LevelsManagerTest, HardProgressHasItsOwnKeysAndWrapsOnTheHardList) {
  LevelsManager* m = Make(10, 3);
  // Position 2 plus one wraps to 0 on the three hard levels; measured on the ten easy ones it
  // would have given 3.
  m->UnlockAndSetNextLevel(m->hardLevels[2].get());  // last of three
  EXPECT_EQ(PlayerPrefs::GetInt("HARDLevel3Unlocked"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("NextHARDLevel", -1), 0);
  m->UnlockAndSetNextLevel(m->hardLevels[0].get());
  EXPECT_EQ(m->GetNextLevel(LevelType::HARD), m->hardLevels[1]);
  EXPECT_TRUE(m->IsLevelUnlocked(m->hardLevels[1].get()));
  EXPECT_FALSE(m->IsLevelUnlocked(m->easyLevels[1].get()));
  EXPECT_FALSE(PlayerPrefs::HasKey("NextEASYLevel"));
}

TEST_F(LevelsManagerTest, LevelCompletedUsesTheSelectedLevel) {
  LevelsManager* m = Make();
  m->currentSelectedLevel = m->easyLevels[4];
  m->LevelCompleted();
  EXPECT_EQ(PlayerPrefs::GetInt("NextEASYLevel"), 5);
  EXPECT_TRUE(m->IsLevelUnlocked(m->easyLevels[5].get()));

  // With nothing selected it is a logged no-op rather than a crash.
  m->currentSelectedLevel = nullptr;
  m->LevelCompleted();
  EXPECT_EQ(PlayerPrefs::GetInt("NextEASYLevel"), 5);
  EXPECT_TRUE(Debug::AnyCapturedMatches("completed with no level selected"));
}

TEST_F(LevelsManagerTest, AllFreeLevelsShareOneSetOfKeys) {
  LevelsManager* m = Make(10, 3, 3);
  const Level* first = m->freeLevels[0].get();
  const Level* third = m->freeLevels[2].get();
  // The third free level reports 0, not 2. Whatever is stored for one free level therefore reads
  // back for the others.
  EXPECT_EQ(m->GetLevelIndex(first), 0);
  EXPECT_EQ(m->GetLevelIndex(third), 0);
  m->SetLevelStarsAchieved(third, 2);
  m->SetLevelTime(third, 41.5f);
  m->UnlockLevel(third);
  EXPECT_EQ(m->GetLevelStarsAchieved(first), 2);
  EXPECT_FLOAT_EQ(m->GetLevelTime(first), 41.5f);
  EXPECT_TRUE(m->IsLevelUnlocked(first));
  EXPECT_EQ(PlayerPrefs::GetInt("FREELevel0StarsAchieved"), 2);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FREELevel0TimeCompleted"), 41.5f);

  // Completing one writes flag 1 and a follow-on index measured on the Easy
  // list; nothing reads either, and the Easy progress is untouched.
  m->UnlockAndSetNextLevel(first);
  EXPECT_EQ(PlayerPrefs::GetInt("FREELevel1Unlocked"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("NextFREELevel", -1), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("NextEASYLevel"));
  // Index 1 would name a level in this list of three, yet the stored value is not used for free
  // play.
  EXPECT_EQ(m->GetNextLevel(LevelType::FREE), nullptr);
}

TEST_F(LevelsManagerTest, IndexIsByIdentityAndStrayLevelsUseMinusOne) {
  LevelsManager* m = Make();
  // The same values in another record are not the listed level.
  const Level lookalike = *m->easyLevels[3];
  Level hardInEasy = *m->easyLevels[3];
  hardInEasy.type = LevelType::HARD;
  EXPECT_EQ(m->GetLevelIndex(m->easyLevels[3].get()), 3);
  EXPECT_EQ(m->GetLevelIndex(&lookalike), -1);
  EXPECT_EQ(m->GetLevelIndex(&hardInEasy), -1);
  EXPECT_EQ(m->GetLevelIndex(m->easyLevels[3].get()), 3);
  m->UnlockLevel(&lookalike);
  m->SetLevelStarsAchieved(&lookalike, 3);
  EXPECT_EQ(PlayerPrefs::GetInt("EASYLevel-1Unlocked"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("EASYLevel-1StarsAchieved"), 3);
  // Moves the index to 6 first, so that the return to 0 on the next line is a visible change.
  m->UnlockAndSetNextLevel(m->easyLevels[5].get());
  m->UnlockAndSetNextLevel(&lookalike);  // -1 + 1: back to the first level
  EXPECT_EQ(PlayerPrefs::GetInt("NextEASYLevel", -1), 0);
}

TEST_F(LevelsManagerTest, ANullLevelReadsAsNothingAndWritesNothing) {
  LevelsManager* m = Make();
  m->UnlockAndSetNextLevel(m->easyLevels[5].get());
  // The reading calls give the same answers as for a level with no progress, apart from the index,
  // where -1 stands for not found.
  EXPECT_EQ(m->GetLevelIndex(nullptr), -1);
  EXPECT_FALSE(m->IsLevelUnlocked(nullptr));
  EXPECT_EQ(m->GetLevelStarsAchieved(nullptr), 0);
  m->UnlockLevel(nullptr);
  m->SetLevelStarsAchieved(nullptr, 3);
  m->SetLevelTime(nullptr, 3);
  m->UnlockAndSetNextLevel(nullptr);
  // These are the keys that would appear if null were handled like a stray easy level, at position
  // -1, or like a free level, at position 0 with flag 1 for its successor.
  for (const char* key : {"EASYLevel-1Unlocked", "FREELevel0Unlocked", "EASYLevel-1StarsAchieved",
                          "FREELevel0StarsAchieved", "FREELevel0TimeCompleted", "FREELevel1Unlocked"}) {
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
  }
  // Still the 6 from completing position 5; treating null as position -1 would have set it to 0.
  EXPECT_EQ(PlayerPrefs::GetInt("NextEASYLevel"), 6);
}

TEST_F(LevelsManagerTest, OnlyExactlyOneCountsAsUnlocked) {
  LevelsManager* m = Make();
  // Any non-zero test would accept this 2, so the flag has to be compared with 1.
  PlayerPrefs::SetInt("EASYLevel2Unlocked", 2);
  PlayerPrefs::SetFloat("EASYLevel3Unlocked", 1.0f);  // another type reads as the default
  EXPECT_FALSE(m->IsLevelUnlocked(m->easyLevels[2].get()));
  EXPECT_FALSE(m->IsLevelUnlocked(m->easyLevels[3].get()));
}

TEST_F(LevelsManagerTest, StarsAndTimesAreOverwrittenWithWhateverIsGiven) {
  LevelsManager* m = Make();
  const Level* level = m->easyLevels[1].get();
  m->SetLevelStarsAchieved(level, 3);
  // The lower result replaces the higher one, so a caller who wants to keep a best result must
  // compare before storing.
  m->SetLevelStarsAchieved(level, 1);
  EXPECT_EQ(m->GetLevelStarsAchieved(level), 1);
  m->SetLevelTime(level, 30.25f);
  m->SetLevelTime(level, 55.5f);  // no minimum is kept here
  EXPECT_FLOAT_EQ(m->GetLevelTime(level), 55.5f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("EASYLevel1TimeCompleted"), 55.5f);
  EXPECT_EQ(m->GetLevelTime(m->easyLevels[2].get()), 0.0f);  // never completed: no time
}

TEST_F(LevelsManagerTest, AFollowOnIndexOutsideTheListYieldsNoLevelAndIsKept) {
  LevelsManager* m = Make(5);
  // With five levels the valid indexes are 0 to 4: 5 is the first one past the end, 40 is far
  // outside and -1 lies below. The bad value stays stored, so the same query keeps giving null
  // until a level is completed again.
  for (int stored : {5, 40, -1}) {
    Debug::ClearCapture();
    PlayerPrefs::SetInt("NextEASYLevel", stored);
    EXPECT_EQ(m->GetNextLevel(LevelType::EASY), nullptr) << stored;
    EXPECT_TRUE(Debug::AnyCapturedMatches("NextEASYLevel holds " + std::to_string(stored) + ", outside the 5 EASY levels"))
        << stored;
    EXPECT_EQ(PlayerPrefs::GetInt("NextEASYLevel"), stored);
  }
  PlayerPrefs::SetInt("NextEASYLevel", 4);
  EXPECT_EQ(m->GetNextLevel(LevelType::EASY), m->easyLevels[4]);
  // A type value that has no list behind it gives null as well.
  EXPECT_EQ(m->GetNextLevel(static_cast<LevelType>(7)), nullptr);
}

TEST_F(LevelsManagerTest, RandomFreeLevelsComeFromTheFreeListOnly) {
  LevelsManager* m = Make(10, 3, 4);
  std::set<const Level*> seen;
  // If the draws are even and independent, the chance that 200 of them miss one of four levels is
  // about 4 times 0.75 to the power 200, less than 1 in 10 to the power 24.
  for (int i = 0; i < 200; ++i) {
    const LevelRef level = m->GetRandomFreeLevel();
    ASSERT_NE(m->freeLevels.IndexOf(level.get()), -1);
    seen.insert(level.get());
  }
  EXPECT_EQ(seen.size(), 4u);  // every free level turns up

  // With no levels there is no valid index to draw, so the empty list needs its own answer.
  m->freeLevels = {};
  EXPECT_EQ(m->GetRandomFreeLevel(), nullptr);
}

TEST_F(LevelsManagerTest, TestingSwitchSelectsTheFirstEasyLevelAtCreation) {
  LevelsManager* m = Make(10, 3, 2, true);
  EXPECT_EQ(m->currentSelectedLevel, m->easyLevels[0]);
}

TEST_F(LevelsManagerTest, EmptyListsDoNotCrashTheStartUp) {
  // The testing switch is on as well, so that its choice of the first easy level also meets an
  // empty list.
  LevelsManager* m = Make(0, 0, 0, true);
  EXPECT_EQ(m->currentSelectedLevel, nullptr);
  EXPECT_EQ(m->GetNextLevel(LevelType::EASY), nullptr);
  EXPECT_FALSE(PlayerPrefs::HasKey("EASYLevel0Unlocked"));
  // A key with -1 would mean that start-up had tried to unlock a first level that does not exist.
  EXPECT_FALSE(PlayerPrefs::HasKey("EASYLevel-1Unlocked"));
  EXPECT_FALSE(PlayerPrefs::HasKey("HARDLevel-1Unlocked"));
}

TEST_F(LevelsManagerTest, TheMenuFillsOneLongLivedManagerFromTheCatalogue) {
  GameCatalogue catalogue;
  catalogue.easyLevels = Levels(LevelType::EASY, 4);
  catalogue.hardLevels = Levels(LevelType::HARD, 2);
  catalogue.freeLevels = Levels(LevelType::FREE, 1);
  datatest::CatalogueInUse use(catalogue);
  LoadShippedLayouts();
  world.RegisterScene("MainMenu", [] { MainMenuScene::Build(); });
  world.RegisterScene("GamePlay", [] { GameObject::Create("Track"); });
  world.LoadScene("MainMenu");
  world.FlushSceneLoad();
  Frames(1);
  LevelsManager* first = LevelsManager::Instance();
  ASSERT_NE(first, nullptr);
  // Compares the pointers, not the values. The catalogue is copied on its way to the manager, but
  // copies of a list share their level records, and lookup by address depends on that.
  EXPECT_EQ(first->easyLevels[2], catalogue.easyLevels[2]);  // the catalogue's own records
  EXPECT_EQ(PlayerPrefs::GetInt("EASYLevel0Unlocked"), 1);
  // Serves as a mark: a newly built manager would have nothing selected, so finding this level
  // after the second menu load proves that the first manager's state was kept.
  first->currentSelectedLevel = first->easyLevels[3];

  world.LoadScene("GamePlay");
  Frames(1);
  EXPECT_EQ(LevelsManager::Instance(), first);
  world.LoadScene("MainMenu");
  Frames(2);
  EXPECT_EQ(LevelsManager::Instance(), first);
  // Building the menu again must not leave a second manager behind, which the instance pointer
  // alone would not show.
  EXPECT_EQ(FindObjectsOfType<LevelsManager>(true).size(), 1u);
  EXPECT_EQ(first->currentSelectedLevel, catalogue.easyLevels[3]);
}

}  // namespace
