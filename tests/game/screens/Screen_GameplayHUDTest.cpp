// The HUD: its label, clock, start message, drag hint, banner and coins, and
// what pauses a run (the button, Esc, a controller's Start, the app going to
// the background).
#include "InGameScreensWorld.h"
#include "engine/platform/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "game/gameplay/DragArea.h"

using namespace engine;
using namespace game;

namespace {

class HudTest : public screenstest::InGameScreensTest {};

TEST_F(HudTest, LevelLabels) {
  // The index counts from zero and the label from one, padded to two digits: 0 gives 01, 11 gives
  // 12, and 99 gives 100 uncut. Free mode shows no number.
  const struct {
    LevelType type;
    int index;
    const char* label;
  } cases[] = {{LevelType::EASY, 0, "LEVEL: 01"},
               {LevelType::EASY, 11, "LEVEL: 12"},
               {LevelType::HARD, 99, "LEVEL: 100"},
               {LevelType::FREE, 0, "Free Mode"}};
  for (const auto& c : cases) {
    Level level;
    level.type = c.type;
    EXPECT_EQ(Screen_GameplayHUD::LevelLabel(&level, c.index), c.label);
  }
  // The same rule through a real run: the hard level at index 2 reads 03.
  Race(levels->hardLevels[2]);
  EXPECT_EQ(hud->text_levelNumber->text(), "LEVEL: 03");
}

TEST_F(HudTest, AFreshInstallCreatesTheDragKeyAndKeepsTheHintUntilTheFirstDrag) {
  ASSERT_FALSE(PlayerPrefs::HasKey("Drag"));
  Race(levels->easyLevels[0]);
  // The default of -1 tells a missing key from a stored 1.
  EXPECT_EQ(PlayerPrefs::GetInt("Drag", -1), 1);
  EXPECT_TRUE(run()->dragHand->gameObject()->activeSelf());

  // Once dragged (the drag area stores 0), later runs hide it at once.
  DragArea::kDrag.Set(0);
  Race(levels->easyLevels[0]);
  EXPECT_FALSE(run()->dragHand->gameObject()->activeSelf());
  // Starting a run must not write 1 over the stored 0, or the hint would come back.
  EXPECT_EQ(PlayerPrefs::GetInt("Drag", -1), 0);
}

TEST_F(HudTest, ShowsTheClockTheStartMessageTheBannerAndTheCoins) {
  Race(levels->easyLevels[0]);
  EXPECT_EQ(network->bannerRequests, 1);
  EXPECT_TRUE(hud->text_goRace->gameObject()->activeSelf());
  Wait(0.5);
  EXPECT_FALSE(hud->text_goRace->gameObject()->activeSelf());
  Wait(1.5);
  // Compared with the run's own timer, since the exact time is not fixed; the next check rules out
  // that both still stand at zero.
  EXPECT_EQ(hud->text_levelTimer->text(), GameManager::FormatToTimeString(run()->timer));
  EXPECT_NE(hud->text_levelTimer->text(), "00:00:00");
  run()->CoinsPicked();
  run()->CoinsPicked();
  // The label follows the count in the next frame, not within CoinsPicked().
  Frames(1);
  EXPECT_EQ(hud->text_coins->text(), "2");
}

TEST_F(HudTest, PauseStopsTheClockFreezesTheCarAndKeepsTheTimeScale) {
  Race(levels->easyLevels[0]);
  Wait(1.5);
  // The local hides the method of the same name, even in its own initializer, so `this->` is
  // required.
  Rigidbody* body = this->body();
  hud->Button_PauseClicked();
  Frames(1);
  EXPECT_EQ(Screen(), KTScreenName::Pause);
  EXPECT_TRUE(run()->isPaused);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(run()->carAudioSource()->activeSelf());
  // The pause does not touch the time scale, so game time runs on during the wait below and a
  // clock that was not stopped would move.
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(network->bannerDestroys, 1);  // the HUD went, and its banner
  const float stopped = run()->timer;
  Wait(3.0);
  EXPECT_EQ(run()->timer, stopped);

  // Resume: the HUD comes back, asks for the banner again, writes the clock
  // at once and hides the start message again half a second later.
  hud->text_goRace->gameObject()->SetActive(true);
  // Blanked so that the text checked after the resume must have been written by it and cannot be
  // left over.
  hud->text_levelTimer->text("");
  pause->Button_ResumeClicked();
  EXPECT_EQ(Screen(), KTScreenName::Hud);
  EXPECT_EQ(hud->text_levelTimer->text(), GameManager::FormatToTimeString(stopped));
  EXPECT_EQ(network->bannerRequests, 2);
  EXPECT_FALSE(run()->isPaused);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(run()->carAudioSource()->activeSelf());
  // The two waits bracket the half second: still shown at 0.4, gone at 0.6.
  Wait(0.4);
  EXPECT_TRUE(hud->text_goRace->gameObject()->activeSelf());
  Wait(0.2);
  EXPECT_FALSE(hud->text_goRace->gameObject()->activeSelf());
  // By now 1.7 seconds have passed since the resume, enough for the clock to have moved on.
  Wait(1.1);
  EXPECT_GT(run()->timer, stopped);
}

TEST_F(HudTest, TheBarsHideForTheCountInAndTheHudAndComeBackRetitledForThePause) {
  // Load() stops at the count-in, where Race() would go on to the HUD; the 4.1 seconds below let
  // the count-in finish.
  Load(levels->easyLevels[0]);
  EXPECT_FALSE(topBar->gameObject()->activeSelf());
  EXPECT_FALSE(bottomBar->gameObject()->activeSelf());
  Wait(4.1);
  ASSERT_EQ(Screen(), KTScreenName::Hud);
  EXPECT_FALSE(topBar->gameObject()->activeSelf());
  hud->Button_PauseClicked();
  EXPECT_TRUE(topBar->gameObject()->activeSelf());
  EXPECT_TRUE(bottomBar->gameObject()->activeSelf());
  EXPECT_EQ(topBar->text_topBarTitle->text(), "PAUSED");
  EXPECT_FALSE(topBar->buttonBack->activeSelf());
  pause->Button_ResumeClicked();
  EXPECT_FALSE(topBar->gameObject()->activeSelf());
}

TEST_F(HudTest, EscAndAControllersStartPauseAndResumeAndTheBackgroundPauses) {
  Race(levels->easyLevels[0]);
  // The key stays down for two frames but must count as one press; a second toggle would lead
  // straight back to the HUD.
  Input::SetKey(KeyCode::Escape, true);
  Frames(2);
  Input::SetKey(KeyCode::Escape, false);
  Frames(1);
  EXPECT_EQ(Screen(), KTScreenName::Pause);
  Input::SetKey(KeyCode::Escape, true);
  Frames(2);
  Input::SetKey(KeyCode::Escape, false);
  Frames(1);
  EXPECT_EQ(Screen(), KTScreenName::Hud);

  // Start is tried for pausing here, and the run is then resumed with the button.
  Input::SetGamepadButton(GamepadButton::Start, true);
  Frames(2);
  Input::SetGamepadButton(GamepadButton::Start, false);
  Frames(1);
  EXPECT_EQ(Screen(), KTScreenName::Pause);
  pause->Button_ResumeClicked();

  // Takes effect within the call: the pause screen is checked before another frame runs.
  world.SetApplicationPaused(true);
  EXPECT_EQ(Screen(), KTScreenName::Pause);
  EXPECT_TRUE(run()->isPaused);
  world.SetApplicationPaused(false);
  Frames(2);
  EXPECT_EQ(Screen(), KTScreenName::Pause);  // back in the foreground the player resumes
}

TEST_F(HudTest, NothingPausesARunThatIsOver) {
  Race(levels->easyLevels[0]);
  // The run ends first, then the button and the background each try to pause it. The HUD has to
  // stay up, and the revive screen still follows within the next 1.6 seconds.
  run()->LevelFailed();
  hud->Button_PauseClicked();
  world.SetApplicationPaused(true);
  world.SetApplicationPaused(false);
  Frames(1);
  EXPECT_EQ(Screen(), KTScreenName::Hud);
  Wait(1.6);
  EXPECT_EQ(Screen(), KTScreenName::Revive);
}

}  // namespace
