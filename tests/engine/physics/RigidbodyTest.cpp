/*
 * Checks how a Rigidbody moves and how it stays in step with its object's transform and colliders.
 * Tests set a state through the body or the transform, run a counted number of 0.02 s steps, and
 * compare the result with a value worked out by hand. Several then change something in mid-run,
 * such as kinematic mode, activity, scale or the body's existence, and check what carries over.
 * Destroy is followed by a frame before its effects are checked.
 */
#include <cmath>

#include "PhysicsTestScene.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

using PhysicsRigidbodyTest = PhysicsTest;

TEST_F(PhysicsRigidbodyTest, FallsAndComesToRestOnTheGround) {
  Ground();
  GameObject* box = Box("Box", {0, 3, 0});
  // The 2.5 m drop takes about 0.7 s; the remainder of the 3 s lets the box settle until its speed
  // is almost nil.
  Steps(150);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(Body(box)->velocity()), 0.01f);
  // Compares just the up axis, so the box may have turned about the vertical but not tipped.
  EXPECT_NEAR(glm::length(box->transform()->rotation() * Vector3(0, 1, 0) - Vector3(0, 1, 0)), 0.0f, 1e-3f);
}

TEST_F(PhysicsRigidbodyTest, DragScalesVelocityByTheEnginesFormulaEachStep) {
  struct Case {
    float drag;
    float angularDrag;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0.05f}, Case{7, 3}}) {
    SCOPED_TRACE(c.drag);
    GameObject* box = Box("Box" + std::to_string(c.drag), {0, 10, 0});
    Rigidbody* rb = Body(box);
    rb->useGravity(false);
    rb->drag(c.drag);
    rb->angularDrag(c.angularDrag);
    rb->velocity({10, 0, 0});
    rb->angularVelocity({0, 2, 0});
    Steps(10);
    // Each step multiplies the velocity by 1 / (1 + drag * 0.02). For drag 7 that is 1 / 1.14, and
    // ten steps bring 10 down to about 2.70. Drag 0 leaves it at 10.
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f / (1.0f + c.drag * 0.02f), 10.0f), 1e-3f);
    EXPECT_NEAR(rb->angularVelocity().y, 2.0f * std::pow(1.0f / (1.0f + c.angularDrag * 0.02f), 10.0f), 1e-3f);
    // The next case starts at the same spot, so this box has to be out of its way first.
    Destroy(box);
    Frames(1);
  }
}

TEST_F(PhysicsRigidbodyTest, KinematicHoldsItsPoseAndCarriesOnWhenDynamicAgain) {
  GameObject* box = Box("Box", {0, 20, 0});
  Rigidbody* rb = Body(box);
  rb->useGravity(false);
  rb->velocity({5, 0, 0});
  Steps(10);
  const Vector3 heldAt = box->transform()->position();
  EXPECT_NEAR(heldAt.x, 1.0f, 1e-3f);

  rb->isKinematic(true);
  rb->useGravity(true);
  // On this 1 kg body the impulse would mean 1000 m/s. It must neither move the body now nor be
  // saved up for when it is dynamic again.
  rb->AddForce({1000, 0, 0}, ForceMode::Impulse);
  Steps(20);
  EXPECT_EQ(box->transform()->position(), heldAt);

  rb->isKinematic(false);
  Steps(10);
  // Where it stood, with the velocity it had, plus the gravity it has now.
  EXPECT_NEAR(box->transform()->position().x, heldAt.x + 1.0f, 1e-3f);
  EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-3f);
  // 0.2 s of gravity drops it about 0.2 m, so gravity switched on while kinematic does take
  // effect.
  EXPECT_LT(box->transform()->position().y, heldAt.y - 0.1f);
}

TEST_F(PhysicsRigidbodyTest, ForceModesChangeVelocityAsTheirUnitsSay) {
  struct Case {
    ForceMode mode;
    float expected;  // Δv from 10 units on a 2 kg body over one 0.02 s step
  };
  // In table order the expected speeds are 0.1, 0.2, 5 and 10: Force and Impulse divide by the
  // mass, Force and Acceleration scale with the step.
  const Case cases[] = {{ForceMode::Force, 10.0f / 2 * 0.02f},
                        {ForceMode::Acceleration, 10.0f * 0.02f},
                        {ForceMode::Impulse, 10.0f / 2},
                        {ForceMode::VelocityChange, 10.0f}};
  float x = 0;
  for (const Case& c : cases) {
    // Prints x before the addition below, so the first case is traced as 0 although its box stands
    // at 5.
    SCOPED_TRACE(x);
    // The boxes are not destroyed, so each gets a place of its own, 5 apart.
    GameObject* box = Box("Box", {x += 5, 10, 0}, 2);
    Rigidbody* rb = Body(box);
    rb->useGravity(false);
    Steps(1);
    rb->AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
    Steps(1);  // forces last one step, impulses happen once
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
  }
}

TEST_F(PhysicsRigidbodyTest, GravityOffAndFrozenRotationHold) {
  GameObject* box = Box("Box", {0, 5, 0});
  Rigidbody* rb = Body(box);
  rb->useGravity(false);
  rb->freezeRotation(true);
  rb->AddTorque({0, 50, 0}, ForceMode::Impulse);
  // Pushes half a unit off centre, which would spin a free body. With rotation frozen, just the
  // push along Z remains.
  rb->AddForceAtPosition({0, 0, 10}, box->transform()->position() + Vector3(0.5f, 0, 0), ForceMode::Impulse);
  Steps(30);
  EXPECT_NEAR(box->transform()->position().y, 5.0f, 1e-4f);
  EXPECT_GT(box->transform()->position().z, 1.0f);
  EXPECT_EQ(rb->angularVelocity(), Vector3(0));
  // A dot product of 1 between unit quaternions means the same orientation, so this shows that no
  // turn crept in.
  EXPECT_NEAR(glm::dot(box->transform()->rotation(), IdentityRotation()), 1.0f, 1e-6f);
}

TEST_F(PhysicsRigidbodyTest, MovingTheTransformTeleportsADynamicBody) {
  Ground();
  GameObject* box = Box("Box", {0, 0.5f, 0});
  Steps(20);
  // Written to the transform, not the body. The next step has to take the new pose over instead of
  // putting the old one back.
  box->transform()->position({30, 4, 0});
  Steps(1);
  EXPECT_NEAR(Body(box)->position().x, 30.0f, 1e-4f);
  // The fall from 4 to 0.5 takes about 0.85 s, and 80 steps are 1.6 s.
  Steps(80);
  EXPECT_NEAR(box->transform()->position().x, 30.0f, 1e-3f);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsRigidbodyTest, KinematicBodyFollowsMovePositionAndPushesDynamicOnes) {
  Ground();
  GameObject* pusher = Box("Pusher", {-3, 0.5f, 0}, 1, {1, 1, 1});
  Rigidbody* kin = Body(pusher);
  kin->isKinematic(true);
  GameObject* crate = Box("Crate", {0, 0.5f, 0});
  Steps(5);
  for (int i = 1; i <= 100; ++i) {
    // 0.05 m per step is 2.5 m/s. After 100 steps the pusher is at 2 with its front face at 2.5,
    // while a crate it had passed through would still be near 0.
    kin->MovePosition({-3.0f + 0.05f * static_cast<float>(i), 0.5f, 0});
    Steps(1);
  }
  EXPECT_NEAR(pusher->transform()->position().x, 2.0f, 1e-4f);
  EXPECT_GT(crate->transform()->position().x, 2.4f);  // shoved ahead, not passed through
}

TEST_F(PhysicsRigidbodyTest, DeactivatingTakesTheBodyOutAndDestroyingFreesIt) {
  Ground();
  GameObject* box = Box("Box", {0, 0.5f, 0});
  Steps(10);
  // Counts objects in the Bullet world itself, since a body left behind there would not show in
  // the transform.
  BulletWorld& bullet = physics().bullet();
  const int withBox = bullet.dynamics().getNumCollisionObjects();
  box->SetActive(false);
  // No step in between: deactivating has to take the body out at once.
  EXPECT_EQ(bullet.dynamics().getNumCollisionObjects(), withBox - 1);
  const Vector3 parked = box->transform()->position();
  Steps(20);
  EXPECT_EQ(box->transform()->position(), parked);

  box->SetActive(true);
  Steps(1);
  EXPECT_EQ(bullet.dynamics().getNumCollisionObjects(), withBox);
  // Taken before Destroy, because it must turn false afterwards, which a plain pointer could not
  // show.
  Ref<Rigidbody> ref(Body(box));
  Destroy(box);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(bullet.dynamics().getNumCollisionObjects(), withBox - 1);
}

TEST_F(PhysicsRigidbodyTest, NothingMovesAtTimeScaleZero) {
  Ground();
  GameObject* box = Box("Box", {0, 5, 0});
  Body(box)->velocity({3, 0, 0});
  Time::timeScale(0);
  const uint64_t steps = physics().stepCount();
  Frames(60);
  // The step counter shows that no step ran at all, not merely that the box stayed put.
  EXPECT_EQ(physics().stepCount(), steps);
  EXPECT_EQ(box->transform()->position(), Vector3(0, 5, 0));
  Time::timeScale(1);
  Frames(10);
  EXPECT_GT(box->transform()->position().x, 0.5f);
}

TEST_F(PhysicsRigidbodyTest, InterpolationMovesTheTransformEveryFrameBetweenSteps) {
  // Replaces the fixture's 0.02, so frames and steps no longer line up: one second has 60 frames
  // but 50 steps.
  world.headlessFrameTime(1.0 / 60.0);
  auto run = [&](bool interpolate) {
    // The two runs share the world, so their boxes fly in lanes 20 apart.
    GameObject* box = Box(interpolate ? "Smooth" : "Stepped", {interpolate ? 10.0f : -10.0f, 50, 0});
    Rigidbody* rb = Body(box);
    rb->useGravity(false);
    rb->interpolate(interpolate);
    rb->velocity({0, 0, 6});
    // Lets motion get going before frames are counted, so the start does not register as a
    // standstill.
    Frames(3);
    int still = 0;
    float lastZ = box->transform()->position().z;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      const float z = box->transform()->position().z;
      // Exact equality is meant: a frame without a step leaves an uninterpolated transform
      // untouched.
      if (z == lastZ) ++still;
      // Never ahead of the simulation.
      EXPECT_LE(z, rb->position().z + 1e-4f);
      lastZ = z;
    }
    return still;
  };
  EXPECT_GT(run(false), 5);  // 50 steps over 60 frames: some frames repeat
  EXPECT_EQ(run(true), 0);
}

TEST_F(PhysicsRigidbodyTest, ScaledObjectsCollideAtTheirScaledSize) {
  Ground();
  GameObject* box = Box("Box", {0, 1, 0});
  Steps(60);
  // Doubled while resting, the box reaches half a unit into the ground and has to be pushed out
  // until its centre is at 1.
  box->transform()->localScale({2, 2, 2});
  Steps(60);
  EXPECT_NEAR(box->transform()->position().y, 1.0f, 0.03f);
}

TEST_F(PhysicsRigidbodyTest, CentreOfMassFollowsTheCollidersUntilSet) {
  GameObject* body = GameObject::Create("Body");
  body->transform()->position({0, 10, 0});
  body->AddComponent<BoxCollider>()->center({0, 1, 0});
  Rigidbody* rb = body->AddComponent<Rigidbody>();
  // The body is at 10 and its one collider is centred 1 above that, so the mass centre is at 11.
  EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - Vector3(0, 11, 0)), 0.0f, 1e-5f);
  // Given in the body's own space: 10 - 0.5 is 9.5. The body's position stays at 10 through both.
  rb->centerOfMass({0, -0.5f, 0});
  EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - Vector3(0, 9.5f, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(rb->position().y, 10.0f, 1e-5f);
}

TEST_F(PhysicsRigidbodyTest, ChildCollidersMoveWithTheBodyAndTurnStaticWhenItGoes) {
  Ground();
  GameObject* root = GameObject::Create("Root");
  root->transform()->position({0, 3, 0});
  Rigidbody* rb = root->AddComponent<Rigidbody>();
  GameObject* wheel = GameObject::Create("Wheel", root->transform());
  wheel->transform()->localPosition({0, -1, 0});
  wheel->AddComponent<SphereCollider>()->radius(0.5f);
  EXPECT_EQ(wheel->GetComponent<SphereCollider>()->attachedRigidbody(), rb);
  Steps(120);
  // The wheel's centre rests at its radius, 0.5, and the root is 1 above it.
  EXPECT_NEAR(root->transform()->position().y, 1.5f, 0.03f);

  // Removes the component, not the object, so the wheel's collider lives on without a body.
  Destroy(rb);
  Frames(1);
  EXPECT_EQ(wheel->GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
  Steps(5);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, wheel->GetComponent<SphereCollider>());
  EXPECT_NEAR(hit.point.y, 1.0f, 0.03f);  // still where the body left it
}

TEST_F(PhysicsRigidbodyTest, ABodyAddedLaterTakesOverTheCollidersBelowIt) {
  Ground();
  GameObject* crate = GameObject::Create("Crate");
  crate->transform()->position({0, 3, 0});
  GameObject* lid = GameObject::Create("Lid", crate->transform());
  // The lid's underside is at 0.75 - 0.25 = 0.5, flush with the top of the crate's own box.
  lid->transform()->localPosition({0, 0.75f, 0});
  lid->AddComponent<BoxCollider>()->size({1, 0.5f, 1});
  crate->AddComponent<BoxCollider>();
  Steps(30);
  EXPECT_EQ(crate->transform()->position().y, 3.0f);  // static so far
  Rigidbody* rb = crate->AddComponent<Rigidbody>();
  // The lid is a child whose collider existed before the body; adding a body to the parent has to
  // claim it.
  EXPECT_EQ(lid->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
  Steps(120);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
  // The lid keeps its offset: 0.5 + 0.75.
  EXPECT_NEAR(lid->transform()->position().y, 1.25f, 0.02f);
}

TEST_F(PhysicsRigidbodyTest, GravityChangesReachSleepingBodiesToo) {
  Ground();
  GameObject* box = Box("Box", {0, 0.5f, 0});
  // Four seconds at rest, long enough for the body to fall asleep.
  Steps(200);
  ASSERT_TRUE(Body(box)->IsSleeping());
  // Gravity now points up. Once awake, the box rises about 1.8 m in 0.6 s, from 0.5 to about 2.3.
  Physics::gravity({0, 9.81f, 0});
  Body(box)->WakeUp();
  Steps(30);
  EXPECT_GT(box->transform()->position().y, 2.0f);
  EXPECT_EQ(Physics::gravity(), Vector3(0, 9.81f, 0));
}

}  // namespace
