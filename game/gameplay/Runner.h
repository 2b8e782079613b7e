#pragma once
// An accelerating mover for course decorations: it slides along the world's
// forward axis (0, 0, 1) whatever its own rotation. `speed` is the distance
// of one frame's step; it grows by `acceleration` per second of game time
// until the first frame it reaches or passes 1, and then stays there.
#include "engine/core/Behaviour.h"

namespace game {

class Runner : public engine::Behaviour {
 public:
  float speed = 0.01f;
  float acceleration = 1;

 protected:
  void Update() override;
};

}  // namespace game
