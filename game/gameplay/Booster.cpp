/*
 * Turns a hold, by finger or by the driver's input, into a boost on the player's car. Pointer
 * events and the changes Update sees in the driver's input both lead to BoostPressed and
 * BoostReleased, which share isFillAmount as the draining flag. Start looks up the car and its
 * flames; without them a press still drains the gauge. An empty gauge and a release end the boost
 * through the same SwitchMethodeUp.
 */
#include "game/gameplay/Booster.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/PedalControl.h"
#include "engine/vehicle/PlayerDriveInput.h"
#include "game/gameplay/FastMotionBlur.h"
#include "game/gameplay/VehicleController.h"

namespace game {

void Booster::Awake() { instance_ = engine::Ref<Booster>(this); }

void Booster::Start() {
  playerCar = engine::Ref<engine::GameObject>(engine::GameObject::FindWithTag("Player"));
  if (!playerCar) {
    engine::Debug::LogWarning("Booster: no object tagged \"Player\"; the boost has no car to push");
  } else if (engine::Transform* flames = playerCar->transform()->Find("BoostParticle")) {
    boostParticle = engine::Ref<engine::GameObject>(flames->gameObject());
    boostParticle->SetActive(false);
  }
  SetMotionBlur(false);
}

engine::AudioSource* Booster::audioSource() const { return GetComponent<engine::AudioSource>(); }

engine::CarController* Booster::Car() const {
  return playerCar ? playerCar->GetComponent<engine::CarController>() : nullptr;
}

void Booster::SetMotionBlur(bool on) const {
  if (!motionBlureCamera) return;
  if (auto* blur = motionBlureCamera->GetComponent<FastMotionBlur>()) blur->enabled(on);
}

void Booster::OnPointerDown(engine::PointerEventData&) { BoostPressed(); }
void Booster::OnPointerUp(engine::PointerEventData&) { BoostReleased(); }

void Booster::BoostPressed() {
  if (engine::AudioSource* nitro = audioSource()) nitro->Play();
  if (engine::CarController* car = Car()) {
    car->maxSpeed = kBoostMaxSpeed;
    car->engineTorque = kBoostTorque;
  }
  if (boostParticle) boostParticle->SetActive(true);
  isFillAmount = true;
  VehicleController* vehicle = VehicleController::instance();
  // A press during a stunt view switches the blur off; with no vehicle controller it goes on.
  SetMotionBlur(!(vehicle && vehicle->isInStuntView));
  if (vehicle) vehicle->OnPressBoost();
}

void Booster::BoostReleased() {
  SwitchMethodeUp();
  isFillAmount = false;
}

// Leaves isFillAmount to its callers here, which clear it straight after; while it stays set,
// Update goes on draining the gauge.
void Booster::SwitchMethodeUp() {
  if (engine::AudioSource* nitro = audioSource()) nitro->Stop();
  if (auto* pedal = racer ? racer->GetComponent<engine::PedalControl>() : nullptr) pedal->Clear();
  if (boostParticle) boostParticle->SetActive(false);
  if (VehicleController* vehicle = VehicleController::instance()) vehicle->SetVehicleEngineProperties();
  SetMotionBlur(false);
}

bool Booster::DriverHoldsBoost() const {
  const engine::CarController* car = Car();
  if (!car) return false;
  // Whoever drives in the player's place writes the car's input; the player
  // boosts from the keyboard or a pad besides this button.
  if (car->externalController) return car->input.boost;
  return engine::PlayerDriveInput::Keyboard().boost || engine::PlayerDriveInput::Gamepad().boost;
}

void Booster::Update() {
  // Acts on a change of the held state, not on the state itself. A key kept down does not restart
  // the sound each frame, and one still down when the gauge runs out must be let go and pressed
  // again.
  if (const bool held = DriverHoldsBoost(); held != driverHeld_) {
    driverHeld_ = held;
    if (held) {
      BoostPressed();
    } else {
      BoostReleased();
    }
  }
  auto* button = GetComponent<engine::Button>();
  if (isFillAmount && fillNos) {
    // A 0.02 s frame takes 0.004 off the gauge. A key press on an empty gauge reaches this in the
    // same Update and is ended at once.
    fillNos->fillAmount(fillNos->fillAmount() - engine::Time::deltaTime() * kDrainPerSecond);
    if (fillNos->fillAmount() <= 0) {
      SwitchMethodeUp();
      isFillAmount = false;
      if (button) {
        button->enabled(false);
        // A switched-off button drops its tint; the empty one must look spent.
        if (engine::Graphic* face = button->targetGraphic.Get()) face->tint(button->colors.disabledColor);
      }
    }
  }
  // Comes after the drain, so the frame that empties the gauge leaves the button off.
  if (fillNos && fillNos->fillAmount() > 0 && button) button->enabled(true);
}

}  // namespace game
