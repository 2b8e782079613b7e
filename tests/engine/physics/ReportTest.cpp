/*
 * Checks which trigger and collision reports arrive, on which objects, and how often. Tests attach
 * ReportLogs, move bodies at known speeds for a counted number of steps, then compare the whole
 * list of lines, so an extra report fails as surely as a missing one. Distances follow from speed
 * times 0.02 s times steps, and changing one of these numbers can leave a body inside or outside a
 * zone at the end. The last test compares complete runs instead of reports.
 */
#include <gmock/gmock.h>

#include "PhysicsTestScene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

using PhysicsReportTest = PhysicsTest;

// A body gliding along X without gravity, back and forth through a zone.
struct Glider {
  GameObject* object;
  Rigidbody* body;
  ReportLog* log;
};

class PhysicsTriggerTest : public PhysicsTest {
 protected:
  // The log is added last and returned with the body, so a test can steer the object and read its
  // reports. With gravity off, the path stays a straight line at the given height.
  Glider MakeGlider(const std::string& name, Vector3 at) {
    GameObject* go = Box(name, at, 1, {0.5f, 0.5f, 0.5f});
    Rigidbody* rb = Body(go);
    rb->useGravity(false);
    return {go, rb, go->AddComponent<ReportLog>()};
  }
};

TEST_F(PhysicsTriggerTest, OneEnterPerEntryAndNoneWhileInside) {
  GameObject* zone = Zone("Zone", {0, 0, 0}, {4, 4, 4}, "Finish");
  auto* zoneLog = zone->AddComponent<ReportLog>();
  Glider car = MakeGlider("Car", {-6, 0, 0});

  car.body->velocity({5, 0, 0});
  Steps(60);  // 6 m: in the middle, and it stops there
  car.body->velocity({0, 0, 0});
  // Two more seconds at rest inside the zone: staying there must add no line to either log.
  Steps(100);
  EXPECT_THAT(car.log->lines, ElementsAre("enter:Zone"));
  EXPECT_THAT(zoneLog->lines, ElementsAre("enter:Car"));

  car.body->velocity({10, 0, 0});
  // 60 steps at 10 m/s cover 12 m, from x 0 to 12, well past the zone's edge at 2.
  Steps(60);  // out the far side
  car.body->velocity({-10, 0, 0});
  // 180 steps cover 36 m, from x 12 to -24, so the car crosses the whole zone and leaves it again.
  Steps(180);  // and back through
  EXPECT_THAT(car.log->lines, ElementsAre("enter:Zone", "exit:Zone", "enter:Zone", "exit:Zone"));
  EXPECT_THAT(zoneLog->lines, ElementsAre("enter:Car", "exit:Car", "enter:Car", "exit:Car"));
}

// The collider sits on a child and the Rigidbody on the root, and both objects must hear of the
// zone. After 30 steps the car has gone 6 m, from -5 to 1. Its box then spans 0.5 to 1.5 and still
// overlaps the zone, which ends at 1, so no exit is expected.
TEST_F(PhysicsTriggerTest, ReportsReachTheBodysObjectForChildColliders) {
  Zone("Zone", {0, 0, 0}, {2, 2, 2});
  GameObject* car = GameObject::Create("Car");
  car->transform()->position({-5, 0, 0});
  auto* rb = car->AddComponent<Rigidbody>();
  rb->useGravity(false);
  auto* rootLog = car->AddComponent<ReportLog>();
  GameObject* body = GameObject::Create("Body", car->transform());
  body->AddComponent<BoxCollider>();
  auto* bodyLog = body->AddComponent<ReportLog>();
  rb->velocity({10, 0, 0});
  Steps(30);
  EXPECT_THAT(rootLog->lines, ElementsAre("enter:Zone"));
  EXPECT_THAT(bodyLog->lines, ElementsAre("enter:Zone"));
}

TEST_F(PhysicsTriggerTest, ATriggerCarriedByABodyMeetsStaticSolids) {
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->position({0, 0, 0});
  wall->AddComponent<BoxCollider>()->size({1, 4, 4});
  GameObject* car = GameObject::Create("Car");
  car->transform()->position({-10, 5, 0});  // its body passes above the wall
  Rigidbody* rb = car->AddComponent<Rigidbody>();
  rb->useGravity(false);
  car->AddComponent<BoxCollider>();
  auto* log = car->AddComponent<ReportLog>();
  // The sensor has no log of its own; its reports are read on the root, which owns the body.
  GameObject* sensor = GameObject::Create("Sensor", car->transform());
  sensor->transform()->localPosition({0, -5, 0});  // hangs down to wall height
  auto* box = sensor->AddComponent<BoxCollider>();
  box->isTrigger(true);
  box->size({0.5f, 0.5f, 0.5f});
  rb->velocity({10, 0, 0});
  Steps(60);
  EXPECT_THAT(log->lines, ElementsAre("enter:Wall", "exit:Wall"));
  EXPECT_NEAR(rb->velocity().x, 10.0f, 1e-3f);  // a trigger stops nothing
  // -10 plus 60 steps of 0.2 m is 2: the child kept pace with the body and was not held up by the
  // wall.
  EXPECT_NEAR(sensor->transform()->position().x, 2.0f, 1e-3f);
}

TEST_F(PhysicsTriggerTest, DisabledReceiversAndStaticPairsHearNothing) {
  GameObject* zone = Zone("Zone", {0, 0, 0}, {2, 2, 2});
  auto* zoneLog = zone->AddComponent<ReportLog>();
  zoneLog->enabled(false);
  // The slab spans y -0.5 to 0.5, inside the zone's -1 to 1.
  Ground(0.5f);  // a static solid overlapping the zone: statics never pair
  Glider car = MakeGlider("Car", {-5, 0, 0});
  car.log->enabled(false);
  car.body->velocity({10, 0, 0});
  Steps(20);
  EXPECT_TRUE(zoneLog->lines.empty());
  EXPECT_TRUE(car.log->lines.empty());
}

TEST_F(PhysicsTriggerTest, KinematicBodiesTriggerZonesToo) {
  Zone("Zone", {0, 0, 0}, {2, 2, 2});
  Glider car = MakeGlider("Car", {-5, 0, 0});
  car.body->isKinematic(true);
  for (int i = 1; i <= 50; ++i) {
    // Moves 0.2 m per step, from -5 to 5. The zone is 2 m deep, so the car overlaps it for several
    // steps and cannot jump across between two of them.
    car.body->MovePosition({-5.0f + 0.2f * static_cast<float>(i), 0, 0});
    Steps(1);
  }
  EXPECT_THAT(car.log->lines, ElementsAre("enter:Zone", "exit:Zone"));
}

TEST_F(PhysicsTriggerTest, NothingIsReportedAtTimeScaleZero) {
  Zone("Zone", {0, 0, 0}, {2, 2, 2});
  Glider car = MakeGlider("Car", {-0.5f, 0, 0});  // already overlapping
  Time::timeScale(0);
  // Frames still run here, but no physics step does, so the overlap that already exists goes
  // unreported until time moves again.
  Frames(30);
  EXPECT_TRUE(car.log->lines.empty());
  Time::timeScale(1);
  Frames(2);
  EXPECT_THAT(car.log->lines, ElementsAre("enter:Zone"));
}

// Reports of one step are delivered one after another, and a receiver may change the scene in
// between. The three cases remove the target of a pending report in different ways, and each must
// silence it.
TEST_F(PhysicsTriggerTest, AReportWhoseObjectAnEarlierReportRemovedIsDropped) {
  struct Case {
    const char* name;
    std::function<void(GameObject*)> remove;
  };
  const Case cases[] = {{"destroyed", [](GameObject* g) { Destroy(g); }},
                        {"deactivated", [](GameObject* g) { g->SetActive(false); }},
                        {"collider disabled", [](GameObject* g) { g->GetComponent<BoxCollider>()->enabled(false); }}};
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own lane, 10 apart, clear of the 2 m zones of the case before.
    z += 10;
    // Two zones entered in the same step; whichever reports first removes
    // the other, whose report must not arrive.
    GameObject* a = Zone("A", {0, 0, z}, {2, 2, 2});
    GameObject* b = Zone("B", {0, 0, z}, {2, 2, 2});
    Glider car = MakeGlider("Car", {-3, 0, z});
    // Refs, not plain pointers, because in the destroyed case one zone is already gone when the
    // cleanup loop reaches it.
    const Ref<GameObject> refs[] = {Ref<GameObject>(a), Ref<GameObject>(b), Ref<GameObject>(car.object)};
    // Captures the loop's locals by reference, so it must not run after this pass; the car is
    // destroyed before the next one begins.
    car.log->onTriggerEnter = [&](Collider& other) { c.remove(other.gameObject() == a ? b : a); };
    // 0.4 m per step for 10 steps takes the car from -3 to 1. Both zones have the same place and
    // size, so they are entered in the same step.
    car.body->velocity({20, 0, 0});
    Steps(10);
    EXPECT_EQ(car.log->Count("enter:"), 1);
    for (const Ref<GameObject>& left : refs) Destroy(left.Get());
    Frames(1);
  }
}

TEST_F(PhysicsReportTest, CollisionWithASolidReportsTheOthersTagOnBothSides) {
  GameObject* ground = Ground(0, "Hurdle");
  auto* groundLog = ground->AddComponent<ReportLog>();
  GameObject* box = Box("Crate", {0, 2.5f, 0});
  box->tag("Vehicle");
  auto* log = box->AddComponent<ReportLog>();
  // The crate's underside starts at 2 m, and the fall takes about 0.64 s of these 1.2 s. The rest
  // is spent lying on the ground, which must not add further hits.
  Steps(60);
  EXPECT_THAT(log->lines, ElementsAre("hit:Hurdle"));
  EXPECT_THAT(groundLog->lines, ElementsAre("hit:Vehicle"));
  ASSERT_FALSE(log->lastContacts.empty());
  EXPECT_NEAR(log->lastContacts[0].normal.y, 1.0f, 1e-3f);  // from the ground up to the crate
  EXPECT_NEAR(log->lastContacts[0].point.y, 0.0f, 0.05f);
  // Fell 2 m: about 6.3 m/s when it touched; the ground comes up at it.
  EXPECT_NEAR(log->last.relativeVelocity.y, 6.26f, 0.3f);
  // Each side gets the normal pointing towards itself, so the ground sees the crate's normal
  // reversed.
  EXPECT_NEAR(groundLog->lastContacts[0].normal.y, -1.0f, 1e-3f);

  Body(box)->velocity({0, 8, 0});
  // After 0.6 s a throw at 8 m/s is about 3 m up and still rising, so exactly one "left" arrives
  // and no second hit.
  Steps(30);
  EXPECT_THAT(log->lines, ElementsAre("hit:Hurdle", "left:Hurdle"));
}

TEST_F(PhysicsReportTest, IgnoredPairsPassThroughAndReportNothing) {
  GameObject* ground = Ground();
  GameObject* box = Box("Box", {0, 1, 0});
  auto* log = box->AddComponent<ReportLog>();
  const Collider& g = *ground->GetComponent<BoxCollider>();
  const Collider& b = *box->GetComponent<BoxCollider>();
  Physics::IgnoreCollision(g, b);
  // Asked in the opposite order from the call that set it: the pair has no direction.
  EXPECT_TRUE(Physics::GetIgnoreCollision(b, g));
  Steps(60);
  // Free fall for 1.2 s is about 7 m, so the box is far below the slab, whose underside is at -1.
  EXPECT_LT(box->transform()->position().y, -3.0f);
  EXPECT_TRUE(log->lines.empty());

  Physics::IgnoreCollision(g, b, false);
  Body(box)->position({0, 2, 0});
  // Without this the box would keep the speed gathered in its long fall and strike the ground far
  // harder.
  Body(box)->velocity({0, 0, 0});
  Steps(100);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
  EXPECT_THAT(log->lines, ElementsAre("hit:Ground"));
}

// Headless runs must repeat exactly: same scene, same steps, same poses.
TEST(PhysicsDeterminism, SameSetUpGivesTheSameRun) {
  auto run = [] {
    // Each run owns its world, which ends with the lambda. That is why plain positions are
    // returned and not the objects.
    World world;
    world.headlessFrameTime(0.02);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->position({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size({50, 1, 50});
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 6; ++i) {
      GameObject* b = GameObject::Create("B");
      // Each box stands 0.3 further along and 1.1 higher than the last, with its own spin, so they
      // fall onto one another. Many contacts make a difference in solving order show up in the
      // result.
      b->transform()->position({0.3f * static_cast<float>(i), 1.0f + 1.1f * static_cast<float>(i), 0});
      b->AddComponent<BoxCollider>();
      b->AddComponent<Rigidbody>()->angularVelocity({0.1f * static_cast<float>(i), 0, 0.2f});
      boxes.push_back(b);
    }
    world.StepFrames(120);
    std::vector<Vector3> out;
    for (GameObject* b : boxes) out.push_back(b->transform()->position());
    return out;
  };
  const auto first = run();
  // Compared exactly, without a tolerance: a run that is merely close counts as a failure.
  EXPECT_EQ(run(), first);
}

}  // namespace
