/*
 * A static front for the current World's physics: casts go to BulletQuery, ignored pairs to
 * BulletWorld and gravity to PhysicsWorld. Each call goes through PhysicsWorld::Get, so even a
 * query or a gravity read creates the physics of a World that had none yet.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/BulletQuery.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      const QueryFilter& filter) {
  // The argument order differs from this function's: BulletQuery takes the hit last, after
  // distance and filter.
  return BulletQuery::Raycast(PhysicsWorld::Get().bullet(), origin, direction, maxDistance, filter, hit);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, const QueryFilter& filter) {
  // Here the radius comes before the direction, and the hit is again last.
  return BulletQuery::SphereCast(PhysicsWorld::Get().bullet(), origin, radius, direction, maxDistance, filter, hit);
}

void Physics::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  // The pair is recorded in the current World's physics, so it does not carry over to another
  // World.
  PhysicsWorld::Get().bullet().Ignore(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
  return PhysicsWorld::Get().bullet().Ignored(a, b);
}

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }

void Physics::gravity(const Vector3& value) { PhysicsWorld::Get().gravity(value); }

}  // namespace engine
