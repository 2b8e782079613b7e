#pragma once
// A coin on the course. When a collider tagged "Vehicle" enters its trigger
// it plays the coin sound and rises in a straight line to world height 400
// over 4 s of game time at an even pace; only when the rise ends is it
// counted with the level run (OnCompleteDestination) and switched off. A
// still clock (time scale 0) holds the rise and the count. Each coin counts
// once, however many of the vehicle's colliders touch it.
#include "engine/core/Behaviour.h"
#include "engine/physics/CollisionReceiver.h"

namespace game {

class CoinsController : public engine::Behaviour, public engine::CollisionReceiver {
 public:
  static constexpr float kRiseHeight = 400;
  static constexpr float kRiseSeconds = 4;

  void OnTriggerEnter(engine::Collider& other) override;
  // Counts the coin with the level run and switches it off.
  void OnCompleteDestination();

  bool picked() const { return picked_; }

 private:
  bool picked_ = false;
};

}  // namespace game
