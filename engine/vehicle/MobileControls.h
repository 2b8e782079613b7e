#pragma once
// The on-screen driving controls of the HUD. It shows the controls of the
// current mobile mode (VehicleSettings) and hides the others — steer buttons
// for touch, the wheel for the steering wheel, the stick for the joystick,
// gas and brake pedals for every mode but the joystick — and none at all
// when the controller type is not mobile. Read() turns whatever is held into
// a DriveInput. Tilt steering is measured from the pose the device had when
// the run started (or when tilt was chosen, or CalibrateTilt was called).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/vehicle/DriveInput.h"
#include "engine/vehicle/VehicleSettings.h"

namespace engine {

class Joystick;
class PedalControl;
class SteeringWheel;

class MobileControls : public Behaviour {
 public:
  Ref<PedalControl> gasPedal;
  Ref<PedalControl> brakePedal;
  Ref<PedalControl> leftButton;
  Ref<PedalControl> rightButton;
  Ref<SteeringWheel> steeringWheel;
  Ref<Joystick> joystick;
  // Shown in every mode; they are read but never hidden.
  Ref<PedalControl> handbrakePedal;
  Ref<PedalControl> boostPedal;

  DriveInput Read() const;
  void CalibrateTilt();
  Vector3 tiltNeutral() const { return tiltNeutral_; }
  // Steer from the device's tilt alone, with the dead zone and sensitivity.
  float TiltSteer() const;

  // The controls the player drives with: the last enabled ones.
  static MobileControls* Active();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void Show();

  Vector3 tiltNeutral_{0, 0, -1};
  bool shown_ = false;
  MobileControllerMode shownMode_ = MobileControllerMode::TouchScreen;

  static Ref<MobileControls> active_;
};

}  // namespace engine
