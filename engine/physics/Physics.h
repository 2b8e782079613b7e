#pragma once
// Queries and settings of the current World's physics, in the engines' usual
// style. Casts see the world as the last fixed step left it.
#include <limits>

#include "engine/core/Math.h"
#include "engine/physics/QueryFilter.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest hit along the ray within maxDistance; false when none.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, const QueryFilter& filter = {});
  // A sphere of `radius` swept along the ray; the first thing it would touch.
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, const QueryFilter& filter = {});

  // The two pass through each other and report nothing. Solid colliders of
  // one rigidbody form a single Bullet body, so for them this holds for the
  // rigidbody's whole solid shape.
  static void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& a, const Collider& b);

  static Vector3 gravity();
  static void gravity(const Vector3& value);
};

}  // namespace engine
