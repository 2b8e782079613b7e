/*
 * Casts rays and swept spheres through the Bullet world and reports the nearest hit the filter
 * lets through. A cast is first reduced to a unit direction and a finite reach, pending body
 * changes are flushed, and a callback then screens the hits Bullet offers before its nearest one
 * is turned into a RaycastHit. The caller's hit is left untouched when a cast returns false.
 */
#include "engine/physics/BulletQuery.h"

#include <cmath>
#include <functional>
#include <utility>

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletRay.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

// Casts need an end point; "infinite" casts reach this far.
constexpr float kFarAway = 100000.0f;

// Bullet's closest-hit callbacks, made to pass over what the filter refuses.
template <typename Base>
struct FilteredCast : Base {
  template <typename... Args>
  FilteredCast(const BulletWorld& w, const QueryFilter& f, Args&&... args)
      : Base(std::forward<Args>(args)...), world(w), filter(f) {}

  // Info is null when a hit carries no child index; -1 then still finds a collider that has its
  // own object, while a body needs the index to name one of its solids.
  bool Pick(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info) {
    Collider* c = world.ColliderAt(object, info ? info->m_triangleIndex : -1);
    if (!c || !world.PassesQuery(*c, filter)) return false;
    hit = c;
    return true;
  }

  const BulletWorld& world;
  const QueryFilter& filter;
  Collider* hit = nullptr;
};

struct RayCallback : FilteredCast<btCollisionWorld::ClosestRayResultCallback> {
  using FilteredCast::FilteredCast;
  // A refused hit leaves the closest fraction as it was, so a filtered collider cannot hide one
  // behind it.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    if (!Pick(r.m_collisionObject, r.m_localShapeInfo)) return m_closestHitFraction;  // look further
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
};

struct SweepCallback : FilteredCast<btCollisionWorld::ClosestConvexResultCallback> {
  using FilteredCast::FilteredCast;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    if (!Pick(r.m_hitCollisionObject, r.m_localShapeInfo)) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
};

// The unit direction and the finite reach of a cast; false when there is none.
bool Span(const Vector3& direction, float maxDistance, Vector3& dir, float& reach) {
  const float length = glm::length(direction);
  // Written as negations so that NaN is refused too; a direction of (0, -2, 0) with infinite
  // distance gives (0, -1, 0) and a reach of 100000.
  if (!(length > 1e-8f) || !(maxDistance > 0)) return false;
  dir = direction / length;
  reach = std::isfinite(maxDistance) ? maxDistance : kFarAway;
  return true;
}

// The callback's nearest accepted hit, when there is one.
template <typename Callback>
bool Report(const Callback& cb, float reach, RaycastHit& hit) {
  if (!cb.hit) return false;
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
  // The fraction runs along the whole reach: 0.25 of a 40 unit cast is 10 units. For a sphere this
  // is the centre's travel, not the distance to the point.
  hit.distance = cb.m_closestHitFraction * reach;
  hit.collider = cb.hit;
  return true;
}

}  // namespace

bool BulletQuery::Raycast(BulletWorld& world, const Vector3& origin, const Vector3& direction, float maxDistance,
                          const QueryFilter& filter, RaycastHit& hit) {
  Vector3 dir;
  float reach;
  if (!Span(direction, maxDistance, dir, reach)) return false;
  // Bodies marked dirty are rebuilt first, or the cast would meet their old shapes.
  world.Flush();
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * reach);
  RayCallback cb(world, filter, from, to);
  BulletRay::Cast(world.dynamics(), from, to, cb);
  return Report(cb, reach, hit);
}

bool BulletQuery::SphereCast(BulletWorld& world, const Vector3& origin, float radius, const Vector3& direction,
                             float maxDistance, const QueryFilter& filter, RaycastHit& hit) {
  Vector3 dir;
  float reach;
  if (!(radius > 0) || !Span(direction, maxDistance, dir, reach)) return false;
  world.Flush();
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * reach);
  SweepCallback cb(world, filter, from, to);
  btSphereShape sphere(radius);
  world.dynamics().convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                   btTransform(btQuaternion::getIdentity(), to), cb);
  return Report(cb, reach, hit);
}

}  // namespace engine
