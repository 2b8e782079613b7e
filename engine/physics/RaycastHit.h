#pragma once
// The nearest hit of a ray or sphere cast. Transient, like every report.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point{0};
  Vector3 normal{0, 1, 0};
  float distance = 0;
  Collider* collider = nullptr;

  Rigidbody* rigidbody() const;
  Transform* transform() const;
};

}  // namespace engine
