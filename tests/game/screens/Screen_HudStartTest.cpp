// The count-in: the clock held, 3-2-1 over the fly-by in real seconds, "Go"
// and the hand-over to the HUD.
#include "InGameScreensWorld.h"

using namespace engine;
using namespace game;

namespace {

class HudStartTest : public screenstest::InGameScreensTest {};

TEST_F(HudStartTest, CountsThreeTwoOneOverTheFlyByThenHandsOverToTheHud) {
  Load(levels->easyLevels[0]);
  EXPECT_EQ(Screen(), KTScreenName::HudStart);
  EXPECT_TRUE(run()->isPaused);
  EXPECT_TRUE(cinematic->activeSelf());
  Wait(1.1);
  EXPECT_EQ(hudStart->text_Counter->text(), "3");
  Wait(1.0);
  EXPECT_EQ(hudStart->text_Counter->text(), "2");
  EXPECT_TRUE(flyBy->GetBool("Anim2"));
  EXPECT_FALSE(flyBy->GetBool("Anim1"));
  Wait(1.0);
  EXPECT_EQ(hudStart->text_Counter->text(), "1");
  EXPECT_TRUE(flyBy->GetBool("Anim1"));
  // The clock has not counted the count-in, not even its first tick.
  EXPECT_EQ(run()->timer, 0);
  EXPECT_TRUE(run()->isPaused);
  EXPECT_FALSE(driveCamera->activeSelf());

  Wait(1.0);
  EXPECT_EQ(hudStart->text_Counter->text(), "Go");  // the instant before the HUD replaced it
  EXPECT_EQ(Screen(), KTScreenName::Hud);
  EXPECT_FALSE(hudStart->gameObject()->activeSelf());
  EXPECT_TRUE(driveCamera->activeSelf());
  EXPECT_FALSE(cinematic->activeSelf());
  EXPECT_FALSE(run()->isPaused);
  EXPECT_EQ(hudStart->counterNumber(), 0);
  // Hidden, the count-in stops: no count below zero.
  Wait(2.0);
  EXPECT_EQ(hudStart->counterNumber(), 0);
  EXPECT_GE(run()->timer, 1);
}

TEST_F(HudStartTest, TheCountInRunsInRealTimeWhateverTheTimeScale) {
  Load(levels->easyLevels[0]);
  Wait(1.1);  // the first second is game time: the fly-by's set-up
  Time::timeScale(0);
  Wait(3.0);
  EXPECT_EQ(Screen(), KTScreenName::Hud);
  EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
