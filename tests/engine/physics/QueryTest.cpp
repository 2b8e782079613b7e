/*
 * Checks ray and sphere casts against scenes whose hit distances can be worked out by hand. Each
 * test places colliders and queries them straight away, without advancing the world, so positions
 * are exactly those given at creation. The tests cover the nearest hit, the filters, the swept
 * sphere and the way a hit names both a collider and its body.
 */
#include "PhysicsTestScene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

using PhysicsQueryTest = PhysicsTest;

TEST_F(PhysicsQueryTest, RaycastFindsTheNearestSolidWithPointNormalAndDistance) {
  Ground();
  GameObject* near = Box("Near", {0, 0.5f, 5});
  Box("Far", {0, 0.5f, 9});
  // Lies nearer than both boxes, yet must not be hit: a query without a filter passes through
  // triggers.
  Zone("Zone", {0, 0.5f, 2}, {1, 1, 1});
  RaycastHit hit;
  // The direction has length 2, but distance comes back in world units: the box at z 5 has its
  // near face at 4.5.
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 2}, hit));
  EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody(), Body(near));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

TEST_F(PhysicsQueryTest, FiltersChooseWhatCanBeHit) {
  GameObject* zone = Zone("Zone", {0, 0, 2}, {1, 1, 1});
  GameObject* own = Box("Own", {0, 0, 4});
  GameObject* hidden = Box("Hidden", {0, 0, 6});
  hidden->layer(3);
  GameObject* wall = Box("Wall", {0, 0, 8});
  for (GameObject* g : {own, hidden, wall}) Body(g)->isKinematic(true);
  struct Case {
    const char* name;
    QueryFilter filter;
    GameObject* expected;
  };
  // The filters build on one another, and each takes away the previous answer: Zone at 2, Own at
  // 4, Hidden at 6, then Wall at 8.
  QueryFilter triggers;
  triggers.hitTriggers = true;
  QueryFilter ignoreOwn;
  ignoreOwn.ignoreBody = Body(own);
  QueryFilter noLayer3 = ignoreOwn;
  // Clears bit 3 and leaves the other layers set. The copy of ignoreOwn still skips Own, which
  // would otherwise be hit first.
  noLayer3.layerMask = ~(1u << 3);
  const Case cases[] = {{"default", {}, own},
                        {"triggers too", triggers, zone},
                        {"own body skipped", ignoreOwn, hidden},
                        {"layer masked", noLayer3, wall}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, c.filter));
    EXPECT_EQ(hit.collider->gameObject(), c.expected);
  }
  RaycastHit hit;
  // The first solid face is at 3.5, just past the limit of 3. The zone at 1.5 is a trigger and
  // does not count.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 3.0f));
  // A zero direction is a miss, not an error.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
}

TEST_F(PhysicsQueryTest, SphereCastStopsWhereTheSphereWouldTouch) {
  Ground();
  RaycastHit hit;
  // The distance is how far the centre travels: from y 5 down to 0.5, which is 4.5. The point is
  // on the ground itself, at y 0.
  ASSERT_TRUE(Physics::SphereCast({3, 5, 0}, 0.5f, {0, -1, 0}, hit, 10));
  EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
  EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  // A ray passing just beside a ball misses it; a fat sphere along it hits.
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->position({0, 3, 10});
  ball->AddComponent<SphereCollider>()->radius(0.5f);
  // The ray runs 0.8 from the ball's centre, beyond its radius of 0.5. The sphere adds its own
  // 0.5, and 0.8 is less than 1.0.
  EXPECT_FALSE(Physics::Raycast({0.8f, 3, 0}, {0, 0, 1}, hit));
  ASSERT_TRUE(Physics::SphereCast({0.8f, 3, 0}, 0.5f, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject(), ball);
}

TEST_F(PhysicsQueryTest, HitsOnACompoundNameTheChildCollider) {
  GameObject* car = GameObject::Create("Car");
  car->transform()->position({0, 0, 10});
  // The root has a body but no collider, so a hit can only name a child, while rigidbody() leads
  // back to the root.
  car->AddComponent<Rigidbody>()->isKinematic(true);
  GameObject* front = GameObject::Create("Front", car->transform());
  front->transform()->localPosition({0, 0, -2});
  front->AddComponent<BoxCollider>();
  GameObject* roof = GameObject::Create("Roof", car->transform());
  roof->transform()->localPosition({0, 3, 0});
  roof->AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject(), front);
  ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject(), roof);
  EXPECT_EQ(hit.rigidbody(), car->GetComponent<Rigidbody>());
}

}  // namespace
