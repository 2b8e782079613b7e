#pragma once
// The HUD's boost button. While it is held the player's car runs at a boost
// top speed and torque, the nitro gauge drains (a full one lasts 5 s of game
// time), the vehicle's flames show, the nitro sound plays and the driving
// camera's motion blur is on (not during a stunt's side view). Letting go,
// or an empty gauge, ends the boost: the car goes back to the selected
// vehicle's engine values. An empty gauge switches the button off for the
// rest of the run; nothing refills it.
//
// The finger on the button is one way to hold it; the boost of the car's
// DriveInput from the keyboard, a pad or the autopilot is the other.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class AudioSource;
class Button;
class Camera;
class CarController;
class GameObject;
class Image;
}  // namespace engine

namespace game {

class Booster : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  static Booster* instance() { return instance_.Get(); }

  // Carries the pedal control whose pressed state a boost's end clears.
  engine::Ref<engine::GameObject> racer;
  // The object tagged "Player", found at set-up.
  engine::Ref<engine::GameObject> playerCar;
  // The nitro gauge: its fill amount is the nitro left.
  engine::Ref<engine::Image> fillNos;
  // Carries the FastMotionBlur a boost switches on.
  engine::Ref<engine::Camera> motionBlureCamera;
  // The vehicle's child "BoostParticle".
  engine::Ref<engine::GameObject> boostParticle;
  // Held, and the gauge drains.
  bool isFillAmount = false;

  static constexpr float kBoostMaxSpeed = 250;
  static constexpr float kBoostTorque = 20000;
  // Of a full gauge per second of game time.
  static constexpr float kDrainPerSecond = 0.2f;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void BoostPressed();
  void BoostReleased();
  // Ends a boost.
  void SwitchMethodeUp();

  // The nitro sound on the button's object.
  engine::AudioSource* audioSource() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::CarController* Car() const;
  void SetMotionBlur(bool on) const;
  bool DriverHoldsBoost() const;

  bool driverHeld_ = false;

  static inline engine::Ref<Booster> instance_;
};

}  // namespace game
