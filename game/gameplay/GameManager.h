#pragma once
// Gameplay: one run of a level in the "GamePlay" scene.
//
// GameManager is the run's controller. At the scene's start it builds the
// selected level's course and the selected vehicle on the course's start
// marker, applies the stored steering method and starts the run clock, which
// counts whole seconds of real time while the run is neither paused nor won.
// The vehicle's VehicleController turns the course's tagged zones into calls
// back here (LevelCompleted, LevelFailed) and carries the stunt, the police
// light bar and the revive. The HUD's Booster (boost button, nitro gauge,
// FastMotionBlur on the driving camera) and BrakeController (drag while held)
// change the car controller's values; DragArea turns the chase camera on
// drags. A won run opens the Win screen and hands it the time, coins and
// stars through ILevelWinScreen; a failed one opens the Revive screen.
// Autopilot drives the vehicle along the course's waypoints for tests,
// benchmarks and --autopilot, through the car's DriveInput like any driver.
//
// Everything here runs on the main thread; the run's own waits are in real
// time, so they go on while the time scale is 0 (after a fail zone or the
// finish), and the stunt's waits are in game time.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/data/Level.h"
#include "game/data/Vehicle.h"
#include "game/data/VehicleControlType.h"

namespace engine {
class Camera;
class ChaseCamera;
class GameObject;
class Image;
}  // namespace engine

namespace game {

class GameManager : public engine::Behaviour {
 public:
  static GameManager* Instance() { return instance_.Get(); }

  // ---- scene references ---------------------------------------------------
  // Put at the course's finish view by FinishCameraActivate.
  engine::Ref<engine::Camera> finishCamera;
  engine::Ref<engine::ChaseCamera> chaseCamera;
  // The win celebration; shown by LevelCompleted, hidden by the win screen.
  engine::Ref<engine::GameObject> winingParticles;
  // The camera rig whose animator bool "RightView" swings to the side view.
  engine::Ref<engine::GameObject> pivotCamera;

  // ---- the run ------------------------------------------------------------
  bool isLevelComplete = false;
  LevelRef currentLevel;
  // Moved to the vehicle's start pose and to each nitro zone it collects.
  engine::Ref<engine::GameObject> currentPosition;
  // +10 per collected coin; the coin reward does not depend on it.
  int32_t collectedCoin = 0;
  engine::Ref<engine::GameObject> vehicle;
  // The run clock, whole seconds.
  float timer = 0;
  bool isPaused = false;
  // The HUD's drag hint, until the player first drags the view.
  engine::Ref<engine::Image> dragHand;
  engine::Ref<engine::GameObject> environment;

  // ---- told by the vehicle, the pickups and the screens ------------------
  // Ignored after the first call.
  void LevelCompleted();
  // Ignored once the run is won; every call opens the revive offer again.
  void LevelFailed();
  void PauseGame() { isPaused = true; }
  void ResumeGame() { isPaused = false; }
  void ReviveGame();
  void CoinsPicked() { collectedCoin += 10; }

  // Steering method: BUTTONS, STEERING and TILT; other values change nothing.
  void VehicleControls(VehicleControlType currentControl);
  // 0 touch buttons, 1 tilt, 2 steering wheel, 3 joystick; others nothing.
  void SetMobileController(int index);
  // The vehicle's sounds follow the sound setting; the siren stays silent.
  void PoliceVehicleLightSetting();
  void FinishCameraActivate();

  // Hours (modulo 24), minutes and seconds, two digits each: "01:02:05".
  static std::string FormatToTimeString(float timer);
  // Coins for a won run: a new random draw at every read.
  int EarnCoins();
  // 1 to 3, from the clock and the level's starsTime.
  int AchievedStars();

  // ---- timed routines (real time) -------------------------------------------
  engine::Routine EnableTimeScale();
  engine::Routine Timer();
  engine::Routine WinFire();
  engine::Routine FailDelay();
  engine::Routine OpenLevelWinScreen();

  const VehicleRef& currentVehicle() const { return currentVehicle_; }
  engine::GameObject* currentLevelObject() const { return currentLevelObject_.Get(); }
  engine::GameObject* carAudioSource() const { return carAudioSource_.Get(); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void BuildCourse();
  void BuildVehicle();

  VehicleRef currentVehicle_;
  int earnCoins_ = 0;
  int earnStars_ = 0;
  engine::Ref<engine::GameObject> currentLevelObject_;
  engine::Ref<engine::GameObject> carAudioSource_;

  static inline engine::Ref<GameManager> instance_;
};

}  // namespace game
