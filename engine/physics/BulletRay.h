#pragma once
// Ray tests over a Bullet world that are exact on boxes. Bullet's own ray
// test treats boxes as general convex shapes and, on large ones (a course's
// ground slabs), lands centimetres to decimetres off the face, which shakes
// a car's wheel rays about. Boxes, alone or inside compounds, are hit by a
// slab test here; every other shape goes through Bullet as usual. The
// callback's needsCollision filter applies as it would in Bullet. Internal.
#include <btBulletCollisionCommon.h>

namespace engine {

class BulletRay {
 public:
  static void Cast(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                   btCollisionWorld::RayResultCallback& callback);

 private:
  static void TestObject(const btVector3& from, const btVector3& to, const btCollisionObject* object,
                         btCollisionWorld::RayResultCallback& callback);
  static void TestShape(const btVector3& from, const btVector3& to, const btCollisionObject* object,
                        const btCollisionShape* shape, const btTransform& pose, int child,
                        btCollisionWorld::RayResultCallback& callback);
  static bool HitBox(const btVector3& from, const btVector3& to, const btBoxShape& box, const btTransform& pose,
                     btScalar& fraction, btVector3& normal);
};

}  // namespace engine
