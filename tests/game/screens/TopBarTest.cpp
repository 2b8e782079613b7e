/*
 * Checks the top bar shared by the menu screens: its coin label, free-coin reward, avatar button,
 * back button and navigation. A change of balance is stored at once, while the label counts
 * towards it for one real second, so the tests read the two separately. The bar is also a single
 * instance, and a second one must go away without disturbing the first. A short test of the bottom
 * bar's store link closes the file.
 */
#include "game/screens/TopBar.h"

#include <gmock/gmock.h>

#include "MenuWorld.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/framework/KTVibrationsManager.h"
#include "game/screens/BottomBar.h"

using namespace engine;
using namespace game;

namespace {

class TopBarTest : public MenuWorld {
 protected:
  TopBarTest() {
    panels = [this](Transform*) {
      Panel("Settings", KTScreenName::Settings);
      Panel("Avatar", KTScreenName::Avatar);
    };
  }
};

TEST_F(TopBarTest, FirstRunShowsTheBalanceRewardAndAvatarAtOnce) {
  Build();
  EXPECT_EQ(CoinsText(), "500");
  EXPECT_EQ(topBar->text_freeCurrencyReward->text(), "1000");
  EXPECT_EQ(topBar->Image_AvatarButton->sprite(), Resources::LoadSprite("Avatars-assets/0"));
  EXPECT_EQ(TopBar::Instance(), topBar);
}

TEST_F(TopBarTest, AWatchedVideoCountsFrom500To1500InOneRealSecondWhilePaused) {
  Build();
  VideoReady();
  topBar->Button_AddFreeCoinsClicked();
  // The game is paused before the reward arrives, so the count has to run on unscaled time.
  Time::timeScale(0);
  network->VideoWatched();
  EXPECT_EQ(data->COINS(), 1500);
  // The coins are already granted; the label has yet to start moving.
  EXPECT_EQ(CoinsText(), "500");
  Seconds(0.5);
  const int halfway = std::stoi(CoinsText().erase(CoinsText().find(','), 1));
  EXPECT_GT(halfway, 500);
  EXPECT_LT(halfway, 1500);
  // This makes 0.95 s in total, just short of the end; the next 0.1 s passes it.
  Seconds(0.45);
  EXPECT_NE(CoinsText(), "1,500") << "one second, not less";
  Seconds(0.1);
  EXPECT_EQ(CoinsText(), "1,500");
}

TEST_F(TopBarTest, NoVideoReadyGrantsNothing) {
  Build();
  topBar->Button_AddFreeCoinsClicked();
  Seconds(2);
  EXPECT_EQ(data->COINS(), 500);
  EXPECT_EQ(CoinsText(), "500");
}

TEST_F(TopBarTest, SpendingCountsDownAndANewCountReplacesARunningOne) {
  Build();
  data->COINS(12500);
  Seconds(0.3);
  data->COINS(2000);  // from 12,500, whatever the first count had reached
  // Long enough for the second count alone, measured from the moment it replaced the first.
  Seconds(1.1);
  EXPECT_EQ(CoinsText(), "2,000");
}

TEST_F(TopBarTest, BackButtonCallsVibrateEveryTimeEvenInTheSameState) {
  Build();
  haptics->played.clear();
  topBar->ShowButtonBack();
  topBar->ShowButtonBack();
  EXPECT_TRUE(topBar->buttonBack->activeSelf());
  topBar->HideButtonBack();
  topBar->HideButtonBack();
  EXPECT_FALSE(topBar->buttonBack->activeSelf());
  // Two shows and two hides give four impacts, although every second call changes nothing.
  EXPECT_EQ(haptics->played, std::vector<HapticPattern>(4, HapticPattern::MediumImpact));
  KTVibrationsManager::SetVibration(false);
  haptics->played.clear();
  topBar->ShowButtonBack();
  EXPECT_TRUE(haptics->played.empty());
}

TEST_F(TopBarTest, ButtonsOpenSettingsAvatarAndGoBack) {
  Build();
  topBar->Button_SettingsClicked();
  EXPECT_EQ(Current(), KTScreenName::Settings);
  topBar->Button_BackClicked();
  EXPECT_EQ(Current(), KTScreenName::Main);
  topBar->Button_AvatarClicked();
  EXPECT_EQ(Current(), KTScreenName::Avatar);
}

TEST_F(TopBarTest, ASecondBarRemovesItselfAndTheFirstKeepsCounting) {
  Build();
  GameObject* second = GameObject::Create("TopBar2", canvas->transform());
  second->AddComponent<TopBar>();
  // The extra bar is gone after a frame, not necessarily within AddComponent.
  Frames(1);
  EXPECT_EQ(GameObject::Find("TopBar2"), nullptr);
  EXPECT_EQ(TopBar::Instance(), topBar);
  // The surviving bar must still hear about coins after the other one has been destroyed.
  data->COINS(700);
  Seconds(1.1);
  EXPECT_EQ(CoinsText(), "700");
}

TEST_F(TopBarTest, AnUnknownStoredAvatarShowsAvatarZeroAndWarnsOnce) {
  store->SetInt("SG_CURRENTAVATAR", 99);
  Build();
  EXPECT_EQ(topBar->Image_AvatarButton->sprite(), Resources::LoadSprite("Avatars-assets/0"));
  // A balance change gives the bar another occasion to update, which must not repeat the warning.
  data->COINS(600);
  int warnings = 0;
  for (const std::string& line : Debug::Captured()) warnings += line.find("Avatar 99") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(store->GetInt("SG_CURRENTAVATAR", 0), 99) << "the stored value is kept";
}

TEST(BottomBarTest, TheMoreGamesLinkEscapesThePublisherName) {
  EXPECT_EQ(BottomBar::MoreGamesUrl("Nitro Ramps"), "market://search?q=pub:Nitro%20Ramps");
  // Left as they are, & and = in a name would start a new query parameter and cut the search
  // short.
  EXPECT_EQ(BottomBar::MoreGamesUrl("a&id=x"), "market://search?q=pub:a%26id%3Dx");
}

}  // namespace
