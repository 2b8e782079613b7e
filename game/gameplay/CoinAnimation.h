#pragma once
// A coin image of the win screen that flies to the coin counter. Each time
// it is switched on it moves from where it is to `target`'s current world
// position in 0.6 s of real time (the win screen runs while the world is
// frozen) with `easeType`. On arrival the target is switched on and popped
// by two scale tweens in game time begun together (to 1.4 over 0.1 s and
// to 1 over 0.2 s), the device ticks, and the image switches itself off.
// Switched on again mid-flight, it starts a fresh flight from where it is;
// switched on without a target, it logs a line and stays put.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweener.h"

namespace engine {
class GameObject;
}

namespace game {

class CoinAnimation : public engine::Behaviour {
 public:
  static constexpr float kFlightSeconds = 0.6f;

  engine::Ref<engine::GameObject> target;
  engine::Ease easeType = engine::Easing::kDefault;

 protected:
  void OnEnable() override;

 private:
  void Arrived();

  engine::Tweener<engine::Vector3> flight_;
};

}  // namespace game
