/*
 * Reads each device into a DriveInput of its own, then merges them control by control, so a player
 * can steer on one device and brake on another. The on-screen controls join last, and only when
 * the controller type is mobile.
 */
#include "engine/vehicle/PlayerDriveInput.h"

#include <cmath>

#include "engine/platform/Input.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/VehicleSettings.h"

namespace engine {

DriveInput PlayerDriveInput::Merge(const DriveInput& a, const DriveInput& b) {
  DriveInput out;
  // Compared by size and kept with its sign: -0.8 against 0.5 gives -0.8. On a tie the first
  // argument wins, so in Read a key beats an equal opposite push on the pad.
  out.steer = std::fabs(a.steer) >= std::fabs(b.steer) ? a.steer : b.steer;
  out.throttle = std::max(a.throttle, b.throttle);
  out.brake = std::max(a.brake, b.brake);
  out.handbrake = a.handbrake || b.handbrake;
  out.boost = a.boost || b.boost;
  return out;
}

DriveInput PlayerDriveInput::Keyboard() {
  auto held = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b); };
  DriveInput in;
  // Left and right held together give 0.
  in.steer = (held(KeyCode::RightArrow, KeyCode::D) ? 1.0f : 0.0f) - (held(KeyCode::LeftArrow, KeyCode::A) ? 1.0f : 0.0f);
  in.throttle = held(KeyCode::UpArrow, KeyCode::W) ? 1.0f : 0.0f;
  in.brake = held(KeyCode::DownArrow, KeyCode::S) ? 1.0f : 0.0f;
  in.handbrake = Input::GetKey(KeyCode::Space);
  in.boost = held(KeyCode::LeftShift, KeyCode::RightShift);
  return in;
}

DriveInput PlayerDriveInput::Gamepad() {
  DriveInput in;
  in.steer = Input::GetGamepadAxis(GamepadAxis::LeftX);
  in.throttle = Input::GetGamepadAxis(GamepadAxis::RightTrigger);
  in.brake = Input::GetGamepadAxis(GamepadAxis::LeftTrigger);
  in.handbrake = Input::GetGamepadButton(GamepadButton::South);
  in.boost = Input::GetGamepadButton(GamepadButton::West) || Input::GetGamepadButton(GamepadButton::RightShoulder);
  return in;
}

DriveInput PlayerDriveInput::Read() {
  DriveInput in = Merge(Keyboard(), Gamepad());
  if (VehicleSettings::Get().controllerType == ControllerType::Mobile) {
    // Without active controls, the keyboard and pad still drive.
    if (MobileControls* controls = MobileControls::Active()) in = Merge(in, controls->Read());
  }
  return in;
}

}  // namespace engine
