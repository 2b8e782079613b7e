#pragma once
// What the in-game screens (count-in, HUD, pause, win, revive, fail) share:
// the run's vehicle (its sounds under "All Audio Sources", the siren, the
// body frozen for a pause), the scene loads they leave by, with or without
// an interstitial and the game loader. Each does nothing when the run or its
// vehicle is missing.
#include <string>

#include "game/ads/TapToContinueAction.h"

namespace game {

class InGameScreens {
 public:
  // On only while the sound setting is on: the car's sounds follow it.
  static void CarSounds(bool on);
  static void SilenceSiren();
  // Kinematic: the car stands where it is and ignores forces until let go.
  static void FreezeVehicle(bool frozen);
  // The run is under way: neither paused, crashed nor won.
  static bool RunIsRunning();

  static std::string MenuScene();
  static std::string GameplayScene();
  // A step that loads `scene`.
  static TapToContinueAction SceneLoad(std::string scene);
  // Through the ads manager with the loader: `step` runs at once when no
  // interstitial shows, or from the loader after one. Without the manager,
  // at once.
  static void AfterInterstitial(const TapToContinueAction& step);
};

}  // namespace game
