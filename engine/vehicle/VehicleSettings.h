#pragma once
// How the player drives, for the whole world: the controller type (on-screen
// touch controls, or keyboard and pad only) and, for touch, which on-screen
// method, plus the tilt settings. Switchable at run time; the on-screen
// controls show whatever is current. Made on first use.
#include "engine/core/Subsystem.h"

namespace engine {

enum class ControllerType {
  Mobile,    // on-screen controls (the mouse acts as a finger on desktop)
  Keyboard,  // keyboard and pad only; no on-screen driving controls
};

enum class MobileControllerMode {
  TouchScreen,    // steer-left and steer-right buttons, gas and brake pedals
  Tilt,           // tilting the device steers; gas and brake pedals
  SteeringWheel,  // an on-screen wheel turned by dragging; gas and brake pedals
  Joystick,       // one stick: across steers, up drives, down brakes
};

class VehicleSettings : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::VehicleSettings;
  static VehicleSettings& Get();

  ControllerType controllerType = ControllerType::Mobile;
  MobileControllerMode mobileController = MobileControllerMode::TouchScreen;
  // Tilt: steer = (sideways tilt from the calibrated pose) x sensitivity,
  // nothing within the dead zone (both in the accelerometer's g units).
  float tiltSensitivity = 2.5f;
  float tiltDeadZone = 0.04f;
};

}  // namespace engine
