#pragma once
// The nearest hit of a ray or a swept sphere over the Bullet world, through
// the query filter (layers, triggers, the caster's own body). Rays are
// exact on boxes (BulletRay). Internal; game code calls Physics.
#include "engine/core/Math.h"
#include "engine/physics/QueryFilter.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class BulletWorld;

class BulletQuery {
 public:
  static bool Raycast(BulletWorld& world, const Vector3& origin, const Vector3& direction, float maxDistance,
                      const QueryFilter& filter, RaycastHit& hit);
  static bool SphereCast(BulletWorld& world, const Vector3& origin, float radius, const Vector3& direction,
                         float maxDistance, const QueryFilter& filter, RaycastHit& hit);
};

}  // namespace engine
