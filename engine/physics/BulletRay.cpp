/*
 * Casts a ray through the broadphase and answers boxes with a slab test, other shapes with
 * Bullet's narrow test. Cast walks the candidate objects, TestShape descends compounds while
 * composing poses and passing child indices, and HitBox works in the box's own frame. Hits go to
 * the caller's callback, whose closest fraction is used to drop those farther away.
 */
#include "engine/physics/BulletRay.h"

#include <algorithm>
#include <cmath>

namespace engine {

void BulletRay::Cast(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                     btCollisionWorld::RayResultCallback& callback) {
  // Walks the broadphase along the ray and tests each candidate.
  struct Walk : btBroadphaseRayCallback {
    Walk(const btVector3& a, const btVector3& b, btCollisionWorld::RayResultCallback& cb) : from(a), to(b), result(cb) {
      // As Bullet's own walk: unit direction, reach in metres.
      const btVector3 span = b - a;
      // A ray of no length gets an arbitrary axis, since normalising it would divide by zero; its
      // reach below is then about 0.
      const btVector3 dir = span.fuzzyZero() ? btVector3(1, 0, 0) : span.normalized();
      for (int i = 0; i < 3; ++i) {
        m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
      }
      // The ray's length: a span of (0, -4, 0) has direction (0, -1, 0) and gives 4.
      m_lambda_max = dir.dot(span);
    }
    bool process(const btBroadphaseProxy* proxy) override {
      // Nothing can be nearer than fraction 0, so later candidates go untested.
      if (result.m_closestHitFraction == btScalar(0)) return false;
      if (result.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) {
        TestObject(from, to, static_cast<const btCollisionObject*>(proxy->m_clientObject), result);
      }
      return true;
    }
    btVector3 from, to;
    btCollisionWorld::RayResultCallback& result;
  } walk(from, to, callback);
  world.getBroadphase()->rayTest(from, to, walk);
}

void BulletRay::TestObject(const btVector3& from, const btVector3& to, const btCollisionObject* object,
                           btCollisionWorld::RayResultCallback& callback) {
  TestShape(from, to, object, object->getCollisionShape(), object->getWorldTransform(), -1, callback);
}

void BulletRay::TestShape(const btVector3& from, const btVector3& to, const btCollisionObject* object,
                          const btCollisionShape* shape, const btTransform& pose, int child,
                          btCollisionWorld::RayResultCallback& callback) {
  if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      TestShape(from, to, object, compound->getChildShape(i), pose * compound->getChildTransform(i), i, callback);
    }
    return;
  }
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    btScalar fraction;
    btVector3 normal;
    if (!HitBox(from, to, *static_cast<const btBoxShape*>(shape), pose, fraction, normal)) return;
    // Farther than the nearest hit so far; an equal fraction still reaches the callback.
    if (fraction > callback.m_closestHitFraction) return;
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = child;
    btCollisionWorld::LocalRayResult result(object, &info, normal, fraction);
    callback.addSingleResult(result, true);
    return;
  }
  // Bullet's own test, with the child index reported as its compound would.
  struct Child : btCollisionWorld::RayResultCallback {
    // Starts from the outer callback's fraction and flags, so Bullet drops hits beyond the nearest
    // one already found.
    Child(btCollisionWorld::RayResultCallback& outer, int index) : outer(outer), index(index) {
      m_closestHitFraction = outer.m_closestHitFraction;
      m_flags = outer.m_flags;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      btCollisionWorld::LocalShapeInfo info;
      info.m_shapePart = -1;
      info.m_triangleIndex = index;
      // A shape outside a compound keeps the info Bullet gave. The replacement lives on this stack
      // frame, so the outer callback must read it during the call.
      if (index >= 0) r.m_localShapeInfo = &info;
      const btScalar f = outer.addSingleResult(r, normalInWorld);
      m_closestHitFraction = outer.m_closestHitFraction;
      return f;
    }
    btCollisionWorld::RayResultCallback& outer;
    int index;
  } inner(callback, child);
  btCollisionObjectWrapper wrap(nullptr, shape, object, pose, -1, -1);
  btCollisionWorld::rayTestSingleInternal(btTransform(btQuaternion::getIdentity(), from),
                                          btTransform(btQuaternion::getIdentity(), to), &wrap, inner);
}

// Clips the ray to the three slabs in the box's frame. From x = -5 to x = 5 against a half extent
// of 1, t0 = 0.4 and t1 = 0.6, so the fraction is 0.4 and the normal points along -x.
bool BulletRay::HitBox(const btVector3& from, const btVector3& to, const btBoxShape& box, const btTransform& pose,
                       btScalar& fraction, btVector3& normal) {
  const btTransform toLocal = pose.inverse();
  const btVector3 a = toLocal * from;
  const btVector3 d = toLocal * to - a;
  const btVector3 half = box.getHalfExtentsWithMargin();
  btScalar enter = 0, leave = 1;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: the ray misses if it starts outside them, else the axis sets
    // no limit.
    if (std::fabs(d[i]) < btScalar(1e-12)) {
      if (a[i] < -half[i] || a[i] > half[i]) return false;
      continue;
    }
    btScalar t0 = (-half[i] - a[i]) / d[i];
    btScalar t1 = (half[i] - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = i;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  // Starting inside sees no face, as with Bullet's convex shapes.
  if (axis < 0) return false;
  btVector3 n(0, 0, 0);
  n[axis] = d[axis] > 0 ? btScalar(-1) : btScalar(1);
  normal = pose.getBasis() * n;
  fraction = enter;
  return true;
}

}  // namespace engine
