#pragma once
// One point of contact in a collision report, seen from the receiving side.
#include "engine/core/Math.h"

namespace engine {

class Collider;

struct ContactPoint {
  Vector3 point{0};
  Vector3 normal{0, 1, 0};  // from the other collider towards this one
  float separation = 0;     // negative while the two overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

}  // namespace engine
