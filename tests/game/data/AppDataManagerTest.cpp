/*
 * Checks the coin balance and settings that AppDataManager keeps in PlayerPrefs, the notice it
 * gives a registered CoinsView, the engine level behind each quality setting, and the manager's
 * survival across scene loads. Values go in through the one-argument setters and are compared
 * through the getters or directly in the store, so the key strings are tested too. A fake view
 * notes what it is told and what the store holds at that moment, which exposes the order of the
 * two effects.
 */
#include <gmock/gmock.h>

#include "GameWorld.h"
#include "game/content/MainMenuScene.h"
#include "game/data/AppDataManager.h"
#include "game/data/CoinsView.h"

using namespace engine;
using namespace game;

namespace {
class FakeTopBar : public CoinsView {
 public:
  // Both lists grow by one entry per call, so equal positions describe the same notification. The
  // default of -1 keeps a missing key apart from a stored balance of 0.
  std::vector<int> previousValues;
  std::vector<int> storedWhenCalled;
  void Awake() override { CoinsView::Register(this); }
  void UpdateUI(int previousCoinsValue) override {
    previousValues.push_back(previousCoinsValue);
    storedWhenCalled.push_back(PlayerPrefs::GetInt("COINS", -1));
  }
};
}  // namespace

TEST_F(GameWorldTest, FirstLaunchDefaults) {
  auto* data = GameObject::Create("Data")->AddComponent<AppDataManager>();
  EXPECT_EQ(data->COINS(), 500);
  EXPECT_EQ(data->LEVEL_SESSIONS(), 0);
  EXPECT_EQ(data->CURRENT_CONTROLS(), VehicleControlType::STEERING);
  EXPECT_EQ(data->GRAPHICS_QUALITY(), QualityType::MEDIUM);
  EXPECT_FALSE(PlayerPrefs::HasKey("COINS"));  // reading stores nothing
  EXPECT_EQ(data->freeCurrencyReward, 1000);
  EXPECT_EQ(data->reviveCurrencyCost, 2000);
  EXPECT_EQ(data->currentGameMode, LevelType::FREE);
  EXPECT_EQ(data->SCENE_MAIN, "MainMenu");
  EXPECT_EQ(data->SCENE_GAMEPLAY, "GamePlay");
  EXPECT_FLOAT_EQ(data->vehicleSize, 1.3f);
}

TEST_F(GameWorldTest, CoinWritesStoreThenNotifyTheTopBarWithThePreviousValue) {
  auto* data = GameObject::Create("Data")->AddComponent<AppDataManager>();
  data->COINS(123);  // no top bar yet: stored, nobody told
  EXPECT_EQ(PlayerPrefs::GetInt("COINS"), 123);
  auto* bar = GameObject::Create("TopBar")->AddComponent<FakeTopBar>();
  data->COINS(500);
  data->COINS(400);
  data->COINS(400);
  // The three writes go 123 to 500, 500 to 400 and 400 to 400; the last shows that an unchanged
  // balance still notifies.
  EXPECT_THAT(bar->previousValues, ::testing::ElementsAre(123, 500, 400));
  EXPECT_THAT(bar->storedWhenCalled, ::testing::ElementsAre(500, 400, 400));
  Destroy(bar->gameObject());
  Frames(1);
  data->COINS(10);  // a destroyed bar counts as none
  EXPECT_EQ(data->COINS(), 10);
}

TEST_F(GameWorldTest, StoredEnumsOutOfRangeComeBackUnchanged) {
  auto* data = GameObject::Create("Data")->AddComponent<AppDataManager>();
  // Written past the setters, because the getters must hand back a raw stored number without
  // clamping it.
  PlayerPrefs::SetInt("CURRENT_CONTROLS", 9);
  PlayerPrefs::SetInt("GRAPHICS_QUALITY", -4);
  EXPECT_EQ(static_cast<int>(data->CURRENT_CONTROLS()), 9);
  EXPECT_EQ(static_cast<int>(data->GRAPHICS_QUALITY()), -4);
  data->CURRENT_CONTROLS(VehicleControlType::TILT);
  data->GRAPHICS_QUALITY(QualityType::HIGH);
  EXPECT_EQ(PlayerPrefs::GetInt("CURRENT_CONTROLS"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("GRAPHICS_QUALITY"), 3);
  data->LEVEL_SESSIONS(2);
  EXPECT_EQ(data->LEVEL_SESSIONS(), 2);
}

TEST(QualityTypeTest, EngineLevelIsTwiceTheValueLessOne) {
  EXPECT_EQ(EngineQualityLevel(QualityType::LOW), 1);
  EXPECT_EQ(EngineQualityLevel(QualityType::MEDIUM), 3);
  EXPECT_EQ(EngineQualityLevel(QualityType::HIGH), 5);
}

TEST_F(GameWorldTest, LoadingTheMenuAgainKeepsTheFirstManagerAndItsFields) {
  LoadShippedLayouts();
  world.RegisterScene("MainMenu", [] { MainMenuScene::Build(); });
  world.RegisterScene("GamePlay", [] { GameObject::Create("Track"); });
  world.LoadScene("MainMenu");
  world.FlushSceneLoad();
  AppDataManager* first = AppDataManager::Instance();
  ASSERT_NE(first, nullptr);
  // HARD differs from the initial FREE, so a rebuilt manager would give itself away in the last
  // check.
  first->currentGameMode = LevelType::HARD;
  Frames(1);
  world.LoadScene("GamePlay");
  Frames(1);
  EXPECT_EQ(AppDataManager::Instance(), first);
  world.LoadScene("MainMenu");
  Frames(2);
  EXPECT_EQ(AppDataManager::Instance(), first);
  // The same instance pointer would not rule out a leftover duplicate, hence the count.
  EXPECT_EQ(FindObjectsOfType<AppDataManager>(true).size(), 1u);
  EXPECT_EQ(first->currentGameMode, LevelType::HARD);
}
