// The revive offer and the fail screen.
#include "InGameScreensWorld.h"

using namespace engine;
using namespace game;

namespace {

class ReviveTest : public screenstest::InGameScreensTest {
 protected:
  // Drives for a while, fails the run and waits until the revive offer is up. The world is left at
  // time scale 0, which the tests rely on.
  void Crash() {
    Race(levels->easyLevels[0]);
    Wait(2.0);
    run()->LevelFailed();
    // The offer's delay has to run in real time, or it would never appear with the world stopped.
    Time::timeScale(0);
    Wait(1.6);
    ASSERT_EQ(Screen(), KTScreenName::Revive);
  }
};

TEST_F(ReviveTest, PaidReviveWithABalanceEqualToThePriceLeavesNoneAndPlaysTheNextEasyLevel) {
  // A balance equal to the price is the smallest that can pay, and it must end at exactly 0.
  data->COINS(data->reviveCurrencyCost);
  Crash();
  EXPECT_EQ(revive->text_reviveCurrencyCost->text(), std::to_string(data->reviveCurrencyCost));
  EXPECT_TRUE(revive->button_noThanks->activeSelf());
  // The race has already loaded the gameplay scene, so the test counts from here.
  const int loads = gamePlayLoads;
  revive->Button_ReviveFromCurrencyClicked();
  EXPECT_EQ(data->COINS(), 0);
  EXPECT_EQ(Time::timeScale(), 1);
  Frames(2);
  EXPECT_EQ(gamePlayLoads, loads + 1);
  EXPECT_EQ(levels->currentSelectedLevel, levels->easyLevels[1]);
  EXPECT_TRUE(levels->IsLevelUnlocked(levels->easyLevels[1].get()));
}

TEST_F(ReviveTest, TooFewCoinsChargeNothingAndTheOfferStays) {
  data->COINS(data->reviveCurrencyCost - 1);
  Crash();
  const int loads = gamePlayLoads;
  revive->Button_ReviveFromCurrencyClicked();
  Frames(2);
  EXPECT_EQ(data->COINS(), data->reviveCurrencyCost - 1);
  EXPECT_EQ(Screen(), KTScreenName::Revive);
  EXPECT_EQ(gamePlayLoads, loads);
}

TEST_F(ReviveTest, TheSecondReviveIsFree) {
  data->COINS(5);
  Crash();
  revive->Button_ReviveFromVideoAdClicked();
  Frames(2);
  EXPECT_EQ(data->COINS(), 5);
  EXPECT_EQ(levels->currentSelectedLevel, levels->easyLevels[1]);
  // Button_ReviveFromVideoAdClicked moves on to the next level without showing a video or charging
  // coins.
  EXPECT_EQ(network->videoShows, 0);
}

TEST_F(ReviveTest, NoThanksOpensTheFailScreenWithTheRunsFigures) {
  // 75 seconds are 1 minute 15, shown as 00:01:15.
  levels->SetLevelTime(levels->easyLevels[0].get(), 75);
  Crash();
  // The timer is read before the screens change, to compare with what the fail screen shows.
  const float timer = run()->timer;
  revive->Button_NoThanksClicked();
  ASSERT_EQ(Screen(), KTScreenName::Lose);
  EXPECT_EQ(failed->text_levelNumber->text(), "1");
  EXPECT_EQ(failed->text_bestTime->text(), "00:01:15");
  EXPECT_EQ(failed->text_currentTime->text(), GameManager::FormatToTimeString(timer));
  EXPECT_EQ(failed->text_coinsGained->text(), "0");
  failed->Button_RestartClicked();
  Frames(2);
  EXPECT_EQ(levels->currentSelectedLevel, levels->easyLevels[0]);
  EXPECT_EQ(Screen(), KTScreenName::HudStart);
}

}  // namespace
