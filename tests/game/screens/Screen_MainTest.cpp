/*
 * Checks the main menu screen inside a menu with a real top bar, a full-screen garage and a
 * settings overlay. Showing the screen sets the bar's title, hides its back button and lifts a
 * pause, also on the way back from another screen. The other tests press its buttons and look at
 * the stored coins, the opened links and the quit request.
 */
#include "game/screens/Screen_Main.h"

#include "MenuWorld.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"

using namespace engine;
using namespace game;

namespace {

class Screen_MainTest : public MenuWorld {
 protected:
  Screen_MainTest() {
    panels = [this](Transform*) {
      screen = mainPanel->AddComponent<Screen_Main>();
      screen->text_Title = "NITRO RAMPS";
      Panel("Garage", KTScreenName::Garage);
      Panel("Settings", KTScreenName::Settings, false, /*fullScreen=*/false);
    };
    Build();
  }
  Screen_Main* screen = nullptr;
};

TEST_F(Screen_MainTest, ShowingItTitlesTheBarHidesBackAndUndoesAPause) {
  EXPECT_EQ(Title(), "NITRO RAMPS");
  EXPECT_FALSE(topBar->buttonBack->activeSelf());
  screen->Button_PlayClicked();
  EXPECT_EQ(Current(), KTScreenName::Garage);
  EXPECT_TRUE(topBar->buttonBack->activeSelf()) << "a full-screen screen over it gets a back button";
  // The pause is set while the garage covers the main screen, so going back has to undo it.
  Time::timeScale(0);
  AudioListener::pause(true);
  GUIManager::Instance()->Back();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_FALSE(topBar->buttonBack->activeSelf());
}

TEST_F(Screen_MainTest, AnOverlayLeavesTheBackButtonAsItWas) {
  topBar->Button_SettingsClicked();
  EXPECT_FALSE(topBar->buttonBack->activeSelf());
}

TEST_F(Screen_MainTest, TheTestControlTurns500Into100500) {
  screen->Button_DummyAddCoins();
  EXPECT_EQ(data->COINS(), 100500);
  // The coin label counts up for one second, so it is read just after that.
  Seconds(1.1);
  EXPECT_EQ(CoinsText(), "100,500");
}

TEST_F(Screen_MainTest, LinksAndExit) {
  screen->promotedAppId = "com.example.other";
  screen->Button_CrossPromoClicked();
  ASSERT_FALSE(Application::openedURLs().empty());
  EXPECT_EQ(Application::openedURLs().back(), "market://details?id=com.example.other");
  screen->ExitButtonClick();
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(Screen_MainTest, LeavingTheSceneDoesNotVibrate) {
  // Haptics from building the menu are dropped, leaving those of the scene change.
  haptics->played.clear();
  world.RegisterScene("Empty", [] {});
  world.LoadScene("Empty");
  Frames(1);
  EXPECT_TRUE(haptics->played.empty());
}

}  // namespace
