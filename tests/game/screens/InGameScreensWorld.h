/*
 * Lets a test walk through a run's screens, from the count-in to the exits, without the full game
 * scene. The constructor sets up the managers, the ads and the scene builders once; Build then
 * remakes the run and every panel each time "GamePlay" loads, restarts included. Build also stores
 * pointers to the new screens in the fixture, so tests press buttons by calling methods on those
 * pointers after Load or Race. The order inside Build matters, because later parts look up or are
 * handed objects made earlier.
 */
#pragma once
// A "GamePlay" scene with the real in-game screens on the level run's tiny
// content (LevelRunWorld): the count-in first, then the HUD, pause, win,
// revive and fail screens, the loader and the rating pop-up, each a bare
// panel holding just the texts and images its screen is given. A fake ad
// network on a long-lived ads object keeps one interstitial and one video
// loaded when asked, and a "MainMenu" scene stands for the menu.
#include <string>
#include <vector>

#include "../ads/FakeAdNetwork.h"
#include "../gameplay/LevelRunWorld.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/KTAdsManager.h"
#include "engine/layout/LayoutLibrary.h"
#include "game/framework/KTRateManager.h"
#include "game/screens/Screen_GameLoader.h"
#include "game/screens/Screen_GameplayHUD.h"
#include "game/screens/Screen_HudStart.h"
#include "game/screens/Screen_LevelFailed.h"
#include "game/screens/Screen_LevelWin.h"
#include "game/screens/Screen_Pause.h"
#include "game/screens/Screen_Revive.h"
#include "game/screens/BottomBar.h"
#include "game/screens/TopBar.h"

namespace screenstest {

class InGameScreensTest : public runtest::LevelRunTest {
 protected:
  InGameScreensTest() {
    // Has to come before any "GamePlay" load, since Build makes the loader and the rating pop-up
    // from these layouts by name.
    LoadShippedLayouts();
    Managers();
    engine::GameObject* adsObject = engine::GameObject::Create("KTAdsManager");
    ads = adsObject->AddComponent<game::KTAdsManager>();
    network = adsObject->AddComponent<TopNetwork>();
    // The same fake is the only network for interstitials and videos and also serves the banners,
    // so a test can read all advert traffic from one object.
    ads->interstitialImplementsPrioritized = game::KTAdsManager::AdNetworkList{network};
    ads->videoAdImplementsPrioritized = game::KTAdsManager::AdNetworkList{network};
    ads->bannerImplement = network;
    engine::GameObject::Create("KTRateManager")->AddComponent<game::KTRateManager>();
    // A single marker object is enough, as exits are judged by the active scene's name.
    world.RegisterScene("MainMenu", [] { engine::GameObject::Create("MenuMarker"); });
    // Only registered here; Build runs later, at each load, and works on this fixture through the
    // captured pointer.
    world.RegisterScene("GamePlay", [this] { Build(); });
  }

  // Loads the scene with `level` selected; the count-in has begun.
  void Load(const game::LevelRef& level) {
    // Set before the load, because the new run takes its level from this selection.
    levels->currentSelectedLevel = level;
    world.LoadScene("GamePlay");
    // Carries out the load at once, so Build has finished and the screen pointers are fresh when
    // the next frame runs.
    world.FlushSceneLoad();
    Frames(1);
  }
  // Through the count-in to the running HUD.
  void Race(const game::LevelRef& level) {
    Load(level);
    // Slightly more than the count-in needs. The assertion below ends only this function when it
    // fails, so the calling test still carries on.
    Wait(4.1);
    ASSERT_EQ(Screen(), game::KTScreenName::Hud);
  }
  void InterstitialReady() { network->InterstitialLoads(true); }
  void VideoReady() { network->VideoLoads(true); }


  game::KTAdsManager* ads = nullptr;
  TopNetwork* network = nullptr;
  // These stay null until the first "GamePlay" load and are overwritten by each later one. The
  // scene's objects own what they point to, so a copy taken before a reload must not be used after
  // it.
  game::Screen_HudStart* hudStart = nullptr;
  game::Screen_GameplayHUD* hud = nullptr;
  game::Screen_Pause* pause = nullptr;
  game::Screen_LevelWin* win = nullptr;
  game::Screen_Revive* revive = nullptr;
  game::Screen_LevelFailed* failed = nullptr;
  game::TopBar* topBar = nullptr;
  game::BottomBar* bottomBar = nullptr;
  engine::Animator* flyBy = nullptr;
  engine::GameObject* driveCamera = nullptr;
  engine::GameObject* cinematic = nullptr;

 private:
  // Hides the base fixture's function of the same name and adds one rule: only the first panel
  // starts active. The call inside must stay qualified with LevelRunTest, or it would call itself
  // without end.
  static engine::GameObject* Panel(engine::GameObject* canvas, const std::string& name, game::KTScreenName screen,
                                   bool first = false) {
    engine::GameObject* panel = LevelRunTest::Panel(canvas, name, screen, first);
    panel->SetActive(first);
    return panel;
  }
  static engine::Ref<engine::Text> Label(engine::GameObject* panel, const std::string& name) {
    return engine::Ref<engine::Text>(
        engine::GameObject::Create(name, panel->transform())->AddComponent<engine::Text>());
  }
  // Starts hidden and at 0.4 scale, so a test can tell a picture the screen has shown or resized
  // from an untouched one.
  static engine::Ref<engine::Image> Picture(engine::GameObject* panel, const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name, panel->transform());
    go->transform()->localScale(engine::Vector3(0.4f));
    go->SetActive(false);
    return engine::Ref<engine::Image>(go->AddComponent<engine::Image>());
  }

  void Build() {
    using namespace engine;
    using game::KTScreenName;
    BuildRun();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* hudObject = Panel(canvas, "HUD", KTScreenName::Hud);
    BuildHud(hudObject, true);
    hudPanel = hudObject;

    // Found by name, so it must exist by this point, and it is fetched before being switched off.
    // The scene opens with the cinematic camera on and this one off; the count-in screen is given
    // both below.
    driveCamera = GameObject::Find("DriveCamera");
    driveCamera->SetActive(false);
    cinematic = GameObject::Create("CinematicCamera");
    auto shots = std::make_shared<AnimatorController>("FlyBy");
    // The controller has one state and no transitions, so these flags move nothing; they only keep
    // the values that are set on them.
    shots->AddBool("Anim2");
    shots->AddBool("Anim1");
    shots->AddState("Wide");
    flyBy = GameObject::Create("FlyBy", cinematic->transform())->AddComponent<Animator>(shots);

    // The one panel made with first = true, so the scene opens on the count-in and the others wait
    // inactive.
    GameObject* start = Panel(canvas, "HudStart", KTScreenName::HudStart, true);
    hudStart = start->AddComponent<game::Screen_HudStart>();
    hudStart->text_Counter = Label(start, "Text_Counter");
    hudStart->driveCamera = Ref<GameObject>(driveCamera);
    hudStart->cinematicCamera = Ref<GameObject>(cinematic);

    // Goes on the same object that BuildHud filled above, so the run's HUD parts and this screen
    // share one panel.
    hud = hudObject->AddComponent<game::Screen_GameplayHUD>();
    hud->text_levelNumber = Label(hudObject, "Text_LevelNumber");
    hud->text_levelTimer = Label(hudObject, "Text_LevelTimer");
    hud->text_goRace = Label(hudObject, "Text_GoRace");
    hud->text_coins = Label(hudObject, "Text_Coins");

    GameObject* pausePanel = Panel(canvas, "Pause", KTScreenName::Pause);
    pause = pausePanel->AddComponent<game::Screen_Pause>();
    pause->text_Title = "PAUSED";

    GameObject* winPanel = Panel(canvas, "LevelWin", KTScreenName::Win);
    win = winPanel->AddComponent<game::Screen_LevelWin>();
    win->text_currentLevel = Label(winPanel, "Text_CurrentLevel");
    win->text_bestTime = Label(winPanel, "Text_BestTime");
    win->text_currentTime = Label(winPanel, "Text_CurrentTime");
    win->text_coinsGained = Label(winPanel, "Text_CoinsGained");
    win->text_coinsDoubled = Label(winPanel, "Text_CoinsDoubled");
    win->buttonNewRecord = Ref<GameObject>(GameObject::Create("NewRecord", winPanel->transform()));
    win->buttonDoubleCoins = Ref<GameObject>(GameObject::Create("Button_DoubleCoins", winPanel->transform()));
    // Added in order from the left index up, so entry i is "Star" + i, and the coin lists below
    // follow the same pattern with four entries each.
    for (int i = 0; i < 3; ++i) win->image_starFill.push_back(Picture(winPanel, "Star" + std::to_string(i)));
    for (int i = 0; i < 4; ++i) win->image_coinsTemplateList.push_back(Picture(winPanel, "Coin" + std::to_string(i)));
    for (int i = 0; i < 4; ++i) {
      win->image_coinsTemplateListDouble.push_back(Picture(winPanel, "DoubleCoin" + std::to_string(i)));
    }
    win->text_Title = "LEVEL COMPLETE";

    GameObject* revivePanel_ = Panel(canvas, "Revive", KTScreenName::Revive);
    revive = revivePanel_->AddComponent<game::Screen_Revive>();
    revive->button_noThanks = Ref<GameObject>(GameObject::Create("Button_NoThanks", revivePanel_->transform()));
    // Hidden from the start, so a test can see when the screen brings the button in.
    revive->button_noThanks->SetActive(false);
    revive->text_reviveCurrencyCost = Label(revivePanel_, "Text_Cost");
    revive->text_Title = "CRASHED";

    GameObject* losePanel = Panel(canvas, "LevelFailed", KTScreenName::Lose);
    failed = losePanel->AddComponent<game::Screen_LevelFailed>();
    failed->text_levelNumber = Label(losePanel, "Text_LevelNumber");
    failed->text_bestTime = Label(losePanel, "Text_BestTime");
    failed->text_currentTime = Label(losePanel, "Text_CurrentTime");
    failed->text_coinsGained = Label(losePanel, "Text_CoinsGained");

    GameObject* top = GameObject::Create("TopBar", canvas->transform());
    topBar = top->AddComponent<game::TopBar>();
    topBar->text_topBarTitle = Label(top, "Title");
    topBar->buttonBack = Ref<GameObject>(GameObject::Create("Button_Back", top->transform()));
    bottomBar = GameObject::Create("BottomBar", canvas->transform())->AddComponent<game::BottomBar>();

    // Unlike the bare panels above, these two are built from the shipped layouts, so tests find
    // their buttons by the layout's own object names.
    engine::LayoutLibrary::Build("Common/Screen_GameLoader", canvas->transform());
    engine::LayoutLibrary::Build("Common/Screen_RatingPopUp", canvas->transform());
    // Made last, when every panel is already under the canvas.
    GameObject::Create("ScreenManager")->AddComponent<game::GUIManager>();
  }
};

}  // namespace screenstest
