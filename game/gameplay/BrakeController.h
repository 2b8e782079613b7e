#pragma once
// The HUD's brake button: while it is held the player vehicle's rigid body
// has a high drag, and a press at speed kicks the body's "Suspension"
// animation. Letting go puts back the drag the vehicle had at set-up.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class BrakeController : public engine::Behaviour {
 public:
  // GameManager's vehicle, taken at set-up.
  engine::Ref<engine::GameObject> vehicle;
  // The animator of the object tagged "CarBody".
  engine::Ref<engine::Animator> carAnimator;
  // The rigid-body drag while the brake is held.
  float breakPower = 7;

  // From this speed (the car controller's, km/h) a press kicks the suspension.
  static constexpr float kSuspensionSpeed = 15;

  // Bound to the button's press and release.
  void BrakePressed();
  void BrakeReleased();

  float originalDarg() const { return originalDarg_; }

 protected:
  void Start() override;

 private:
  float originalDarg_ = 0;
};

}  // namespace game
