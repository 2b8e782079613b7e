// Every way out of a run's screens: which pass through the ads manager with
// the game loader (an interstitial is ready, so one shows), and which load
// their scene at once; and the time scale the menu or the next run gets.
#include "InGameScreensWorld.h"
#include "engine/ui/Button.h"

using namespace engine;
using namespace game;

namespace {

class InGameExitsTest : public screenstest::InGameScreensTest {
 protected:
  // Into the screen the exit is on, with an interstitial ready.
  void OpenScreen(KTScreenName screen) {
    Race(levels->easyLevels[0]);
    switch (screen) {
      case KTScreenName::Pause: hud->Button_PauseClicked(); break;
      case KTScreenName::Win:
        run()->LevelCompleted();
        Wait(2.6);
        break;
      case KTScreenName::Revive:
      case KTScreenName::Lose:
        run()->LevelFailed();
        Wait(1.6);
        if (screen == KTScreenName::Lose) revive->Button_NoThanksClicked();
        break;
      default: break;
    }
    ASSERT_EQ(Screen(), screen);
    InterstitialReady();
  }
};

TEST_F(InGameExitsTest, WhichExitsShowAnInterstitialWithTheLoader) {
  const struct {
    const char* name;
    KTScreenName screen;
    std::function<void()> press;
    bool throughAdvert;
    const char* scene;
  } cases[] = {
      {"pause home", KTScreenName::Pause, [this] { pause->Button_HomeClicked(); }, true, "MainMenu"},
      {"pause restart", KTScreenName::Pause, [this] { pause->Button_RestartClicked(); }, false, "GamePlay"},
      {"win next", KTScreenName::Win, [this] { win->Button_NextLevelClicked(); }, true, "GamePlay"},
      {"win home", KTScreenName::Win, [this] { win->Button_HomeClicked(); }, true, "MainMenu"},
      {"win restart", KTScreenName::Win, [this] { win->Button_RestartClicked(); }, false, "GamePlay"},
      {"revive restart", KTScreenName::Revive, [this] { revive->Button_RestartClicked(); }, true, "GamePlay"},
      {"fail home", KTScreenName::Lose, [this] { failed->Button_HomeClicked(); }, false, "MainMenu"},
      {"fail restart", KTScreenName::Lose, [this] { failed->Button_RestartClicked(); }, false, "GamePlay"},
  };
  data->LEVEL_SESSIONS(10);  // no rating pop-up over the win screen
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenScreen(c.screen);
    const int shows = network->interstitialShows;
    const int loads = gamePlayLoads;
    c.press();
    EXPECT_EQ(network->interstitialShows - shows, c.throughAdvert ? 1 : 0);
    if (c.throughAdvert) {
      // The scene waits behind the advert for the loader's tap.
      Frames(2);
      EXPECT_EQ(world.activeScene().name(), "GamePlay");
      EXPECT_EQ(gamePlayLoads, loads);
      ASSERT_EQ(Screen(), KTScreenName::GameLoader);
      GameObject::Find("GameLoader/Button_TapToContinue")->GetComponent<Button>()->onClick.Invoke();
    }
    Frames(2);
    EXPECT_EQ(world.activeScene().name(), c.scene);
    if (std::string(c.scene) == "GamePlay") {
      EXPECT_EQ(gamePlayLoads, loads + 1);
    }
    EXPECT_EQ(Time::timeScale(), 1);
    // The next case's advert is not held back by the 15 s between two.
    Time::timeScale(1);
    Wait(16);
  }
}

TEST_F(InGameExitsTest, LeavingAStoppedWorldGivesTheMenuTimeScaleOne) {
  Race(levels->easyLevels[0]);
  run()->LevelFailed();
  Time::timeScale(0);  // as a fail zone leaves it
  Wait(1.6);
  revive->Button_NoThanksClicked();
  Time::timeScale(0);
  failed->Button_HomeClicked();
  Frames(2);
  EXPECT_EQ(world.activeScene().name(), "MainMenu");
  EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
