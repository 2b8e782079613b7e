/*
 * Gathers the on-screen controls into one DriveInput and shows or hides them to suit the settings.
 * Read counts a control that is missing or not active as let go, so hiding one also silences it.
 * Show runs on enabling and on each Update, and remembers the mode it last saw; that is how it
 * notices a switch to tilt and takes a new neutral pose.
 */
#include "engine/vehicle/MobileControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/vehicle/Joystick.h"
#include "engine/vehicle/PedalControl.h"
#include "engine/vehicle/SteeringWheel.h"

namespace engine {

Ref<MobileControls> MobileControls::active_;

namespace {

template <typename T>
void SetShown(const Ref<T>& control, bool shown) {
  // Show calls this every frame, so SetActive is reached only when the state really changes.
  if (T* c = control.Get(); c && c->gameObject()->activeSelf() != shown) c->gameObject()->SetActive(shown);
}

template <typename T>
bool Live(const Ref<T>& control) {
  const T* c = control.Get();
  return c && c->isActiveAndEnabled();
}

float Pedal(const Ref<PedalControl>& pedal) { return Live(pedal) ? pedal->input() : 0.0f; }
bool Held(const Ref<PedalControl>& pedal) { return Live(pedal) && pedal->pressed(); }

}  // namespace

MobileControls* MobileControls::Active() {
  if (MobileControls* m = active_.Get(); m && m->isActiveAndEnabled()) return m;
  World* world = World::CurrentOrNull();
  if (!world) return nullptr;
  // No remembered instance is usable, for example after the last enabled one was disabled, so the
  // world is searched from the end of the list for another that is enabled.
  auto all = world->FindObjectsOfType<MobileControls>();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if ((*it)->isActiveAndEnabled()) return *it;
  }
  return nullptr;
}

void MobileControls::OnEnable() {
  active_ = Ref<MobileControls>(this);
  Show();
}

void MobileControls::OnDisable() {
  // Another instance may have taken over since; its claim is left alone.
  if (active_ == this) active_.Reset();
}

void MobileControls::Start() { CalibrateTilt(); }

void MobileControls::Update() { Show(); }

void MobileControls::CalibrateTilt() { tiltNeutral_ = Input::acceleration(); }

float MobileControls::TiltSteer() const {
  const VehicleSettings& s = VehicleSettings::Get();
  const float tilt = Input::acceleration().x - tiltNeutral_.x;
  // A reading that is not finite steers straight ahead rather than spreading into the car's input.
  if (!std::isfinite(tilt) || std::fabs(tilt) <= s.tiltDeadZone) return 0;
  // Measured from the edge of the dead zone, so steering starts gently.
  const float beyond = std::fabs(tilt) - s.tiltDeadZone;
  // With the default settings a tilt of 0.24 is 0.20 beyond the dead zone and steers 0.5; from
  // 0.44 on it is full lock.
  return std::clamp(std::copysign(beyond * s.tiltSensitivity, tilt), -1.0f, 1.0f);
}

DriveInput MobileControls::Read() const {
  DriveInput in;
  const VehicleSettings& s = VehicleSettings::Get();
  if (s.controllerType != ControllerType::Mobile) return in;
  switch (s.mobileController) {
    case MobileControllerMode::TouchScreen:
      // Both buttons fully pressed cancel out to straight ahead.
      in.steer = Pedal(rightButton) - Pedal(leftButton);
      break;
    case MobileControllerMode::Tilt:
      in.steer = TiltSteer();
      break;
    case MobileControllerMode::SteeringWheel:
      in.steer = Live(steeringWheel) ? steeringWheel->input() : 0.0f;
      break;
    case MobileControllerMode::Joystick:
      if (Live(joystick)) {
        const Vector2 stick = joystick->input();
        in.steer = stick.x;
        in.throttle = std::max(0.0f, stick.y);
        in.brake = std::max(0.0f, -stick.y);
      }
      break;
  }
  // The larger value wins, so the stick's throttle and brake survive in joystick mode, where the
  // pedals are hidden and read as 0.
  in.throttle = std::max(in.throttle, Pedal(gasPedal));
  in.brake = std::max(in.brake, Pedal(brakePedal));
  in.handbrake = Held(handbrakePedal);
  in.boost = Held(boostPedal);
  return in;
}

// Every frame, so controls hooked up or shown by other code after the
// mode was set still end up as the mode wants.
void MobileControls::Show() {
  const VehicleSettings& s = VehicleSettings::Get();
  // shown_ keeps the first pass from counting as a switch, since shownMode_ starts as TouchScreen;
  // Start takes the first neutral pose.
  if (shown_ && s.mobileController == MobileControllerMode::Tilt && shownMode_ != MobileControllerMode::Tilt) {
    CalibrateTilt();  // tilt chosen mid-run: the pose now is the neutral one
  }
  shown_ = true;
  shownMode_ = s.mobileController;
  const bool mobile = s.controllerType == ControllerType::Mobile;
  const MobileControllerMode mode = s.mobileController;
  SetShown(leftButton, mobile && mode == MobileControllerMode::TouchScreen);
  SetShown(rightButton, mobile && mode == MobileControllerMode::TouchScreen);
  SetShown(steeringWheel, mobile && mode == MobileControllerMode::SteeringWheel);
  SetShown(joystick, mobile && mode == MobileControllerMode::Joystick);
  SetShown(gasPedal, mobile && mode != MobileControllerMode::Joystick);
  SetShown(brakePedal, mobile && mode != MobileControllerMode::Joystick);
}

}  // namespace engine
