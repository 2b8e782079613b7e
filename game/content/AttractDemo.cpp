/*
 * Plays the game by polling: each frame Update compares the scene and screen with the last ones
 * seen, and a change restarts the screen's clock and step count through NewScreen. Once the dwell
 * time is over, Choose names a button for the screen and Tap presses it with a simulated touch. A
 * tap that lands raises stepOnScreen_, which Choose reads to tell the first tap on a screen from
 * later ones. The run, win and crash counts vary the route.
 */
#include "game/content/AttractDemo.h"

#include <fstream>
#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/GUIManager.h"
#include "game/gameplay/Autopilot.h"
#include "game/screens/Screen_ModeSelect.h"

namespace game {

namespace {

// The resident memory of this process in MB, or -1 where it cannot be read.
long ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return -1;
  // The second field of statm counts pages, not bytes: 51200 pages of 4096 bytes give 200 MB. The
  // division rounds down.
  return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// Passes over objects of that name whose button is missing, disabled or not interactable, so an
// unusable namesake does not hide a usable one. Null therefore also means "there, but not to be
// pressed yet".
engine::Button* ButtonNamed(const std::string& name) {
  for (engine::GameObject* go : engine::World::Current().AllObjects(false)) {
    if (go->name() != name) continue;
    engine::Button* button = go->GetComponent<engine::Button>();
    if (button && button->isActiveAndEnabled() && button->IsInteractable()) return button;
  }
  return nullptr;
}

}  // namespace

void AttractDemo::Begin() {
  Autopilot::Engage(true);
  engine::GameObject* holder = engine::GameObject::Create("AttractDemo");
  engine::DontDestroyOnLoad(holder);
  holder->AddComponent<AttractDemo>();
  engine::Debug::Log("Demo: the game plays itself");
}

void AttractDemo::NewScreen(const std::string& scene, int screen) {
  // A run is counted when the start screen comes to the front, not when the scene is loaded.
  if (scene == "GamePlay" && screen == static_cast<int>(KTScreenName::HudStart)) {
    ++runs_;
    pausedThisRun_ = false;
    const long rss = ResidentMegabytes();
    engine::Debug::Log("Demo: run " + std::to_string(runs_) + (rss >= 0 ? " (RSS " + std::to_string(rss) + " MB)" : ""));
  }
  scene_ = scene;
  screen_ = screen;
  shownAt_ = engine::Time::realtimeSinceStartup();
  stepOnScreen_ = 0;
}

void AttractDemo::Update() {
  const GUIManager* gui = GUIManager::Instance();
  const std::string scene = engine::World::Current().activeScene().name();
  const int screen = gui && gui->CURRENTPANEL() ? static_cast<int>(gui->CURRENTSCREENNAME()) : -1;
  if (scene != scene_ || screen != screen_) NewScreen(scene, screen);
  const double now = engine::Time::realtimeSinceStartup();
  // Both waits must be over. With the default 1.5 s, a screen that appears at 10.0 s after a tap
  // at 9.8 s gets its first tap at 11.5 s, and a second one no sooner than 13.0 s.
  if (now - shownAt_ < dwellSeconds || now - lastTap_ < dwellSeconds) return;
  // An advert in front takes the tap first, once it offers its close button;
  // a rewarded video pays only when watched to the end.
  if (ButtonNamed("Button_CloseAd")) {
    // Restarting the clock gives the screen under the advert a full dwell before its own tap.
    // Until the close button is gone, no other button is tapped.
    if (now - shownAt_ >= 6.0 && Tap("Button_CloseAd")) shownAt_ = now;
    return;
  }
  const std::string name = Choose(scene, screen);
  if (!name.empty() && Tap(name)) ++stepOnScreen_;
}

std::string AttractDemo::Choose(const std::string& scene, int screenNumber) {
  const auto screen = static_cast<KTScreenName>(screenNumber);
  const double shown = engine::Time::realtimeSinceStartup() - shownAt_;
  if (scene != "GamePlay") {
    switch (screen) {
      case KTScreenName::Main: return "Button_Play";
      // Select the car shown, then on to the modes.
      case KTScreenName::Garage:
        // Without a usable Select button the first tap is already Next.
        return stepOnScreen_ == 0 && ButtonNamed("Button_Select") ? "Button_Select" : "Button_Next";
      case KTScreenName::ModeSelect:
        // The first tap is Button_EasyMode even when easy is already selected; only a later tap
        // confirms the mode.
        return Screen_ModeSelect::CURRENT_LEVELTYPE() == LevelType::EASY && stepOnScreen_ > 0 ? "Button_ModeSelect"
                                                                                              : "Button_EasyMode";
      case KTScreenName::LevelSelect: return "Button_LetsGo";
      case KTScreenName::RatingPopUp: return "Button_NotNow";
      case KTScreenName::GameLoader: return "Button_TapToContinue";
      default: return "";
    }
  }
  switch (screen) {
    case KTScreenName::Hud:
      // Pauses runs 1, 4, 7 and so on, after four seconds on the HUD; the flag keeps the same run
      // from being paused again after it resumes.
      if (!pausedThisRun_ && runs_ % 3 == 1 && shown > 4) {
        pausedThisRun_ = true;
        return "Button_Pause";
      }
      // Stuck for good: another go.
      if (shown > giveUpSeconds) return "Button_Pause";
      return "";
    case KTScreenName::Pause: return shown > giveUpSeconds / 2 ? "Button_Restart" : "Button_Resume";
    case KTScreenName::Win:
      if (stepOnScreen_ == 0) {
        ++wins_;
        // A wins_ of 2, 6 or 10 asks for double coins first. The next tap on the screen goes by
        // the line below, so 10 then leads home and 2 or 6 to the next level.
        if (wins_ % 4 == 2) return "Button_DoubleCoins";
      }
      return wins_ % 5 == 0 ? "Button_Home" : "Button_NextLevel";
    case KTScreenName::Revive:
      if (stepOnScreen_ == 0) ++crashes_;
      return crashes_ % 2 == 1 ? "Button_ReviveFromVideoAd" : "Button_NoThanks";
    case KTScreenName::Lose: return "Button_Restart";
    case KTScreenName::RatingPopUp: return stepOnScreen_ == 0 ? "Button_Star" : "Button_NotNow";
    case KTScreenName::GameLoader: return "Button_TapToContinue";
    default: return "";
  }
}

// False when the button cannot be pressed now; Update then leaves the step count alone, and since
// lastTap_ is unchanged too, it can try again in the next frame.
bool AttractDemo::Tap(const std::string& name) {
  engine::Button* button = ButtonNamed(name);
  if (!button) return false;
  // Brings the layout up to date first, or a screen just built or resized could give a centre
  // where the button no longer is.
  engine::Canvas::ForceUpdateCanvases();
  const engine::Vector2 point = engine::RectTransform::ScreenCenterOf(button->transform());
  // A new finger number for each tap keeps its touch apart from earlier ones.
  const int finger = finger_++;
  engine::Input::SimulateTouch(finger, point, engine::TouchPhase::Began);
  engine::Input::SimulateTouch(finger, point, engine::TouchPhase::Ended, 1);
  lastTap_ = engine::Time::realtimeSinceStartup();
  engine::Debug::Log("Demo: tap " + name);
  return true;
}

}  // namespace game
