/*
 * Checks that colliders give bodies the right surface to rest on, and that changes made to them
 * later reach the physics world. Most tests drop a body, run enough steps for it to settle, and
 * compare its height with half its size above the surface. Changes to shape, pose or enabled state
 * are made between runs of steps, so a stale collider shows up as a wrong height. The mesh tests
 * use two small generated meshes, and read the captured log for refused or replaced shapes.
 */
#include <memory>

#include "PhysicsTestScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

using PhysicsColliderTest = PhysicsTest;

// Bits 0, 1 and 2 of a vertex number choose the sign of X, Y and Z, so vertex 5 is (half, -half,
// half).
std::shared_ptr<CollisionMesh> Cube(float half) {
  auto mesh = std::make_shared<CollisionMesh>();
  for (int i = 0; i < 8; ++i) {
    mesh->vertices.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
  }
  // Two triangles for each of the six faces. They rely on the bit numbering above, so reordering
  // the vertices would break them.
  mesh->indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                   2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
  return mesh;
}

// A flat square of two triangles, `half` wide each way, facing up.
std::shared_ptr<CollisionMesh> Floor(float half) {
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
  // This vertex order makes both normals point up; swapping two indices of a triangle would turn
  // it to face down.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  return mesh;
}

TEST_F(PhysicsColliderTest, EachShapeRestsOnTheGroundAtItsOwnSize) {
  Ground();
  struct Case {
    const char* name;
    std::function<void(GameObject*)> add;
    // Height of the object's origin at rest, with the ground's top at 0. The box gives 0.6 / 2 =
    // 0.3, and the offset box 0.5 + 0.5 = 1.0 because its centre sits half a metre below the
    // origin.
    float restHeight;
  };
  const Case cases[] = {
      {"box", [](GameObject* g) { g->AddComponent<BoxCollider>()->size({2, 0.6f, 2}); }, 0.3f},
      {"sphere", [](GameObject* g) { g->AddComponent<SphereCollider>()->radius(0.7f); }, 0.7f},
      {"capsule",
       [](GameObject* g) {
         auto* c = g->AddComponent<CapsuleCollider>();
         c->radius(0.3f);
         c->height(2.0f);
         // Lying down, it rests at its radius of 0.3; standing up, it would rest far higher.
         c->direction(0);  // lying along X
       },
       0.3f},
      {"hull",
       [](GameObject* g) {
         auto* m = g->AddComponent<MeshCollider>();
         m->mesh(Cube(0.4f));
         m->convex(true);
       },
       0.41f},
      {"offset box",
       [](GameObject* g) {
         auto* b = g->AddComponent<BoxCollider>();
         b->center({0, -0.5f, 0});
       },
       1.0f},
  };
  std::vector<GameObject*> bodies;
  float x = -40;
  for (const Case& c : cases) {
    GameObject* g = GameObject::Create(c.name);
    // The step is added before use, so the five bodies stand at x = -30 to 10, too far apart to
    // touch.
    g->transform()->position({x += 10, 3, 0});
    c.add(g);
    g->AddComponent<Rigidbody>();
    bodies.push_back(g);
  }
  Steps(150);
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_NEAR(bodies[i]->transform()->position().y, cases[i].restHeight, 0.02f);
  }
}

TEST_F(PhysicsColliderTest, StaticTriangleMeshCarriesBodies) {
  GameObject* floor = GameObject::Create("Floor");
  floor->transform()->position({0, 2, 0});
  // The mesh is left non-convex and the object gets no Rigidbody, which is the static case where
  // exact triangles are used.
  floor->AddComponent<MeshCollider>()->mesh(Floor(20));
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->position({1, 5, 1});
  ball->AddComponent<SphereCollider>()->radius(0.5f);
  ball->AddComponent<Rigidbody>();
  Steps(120);
  // The floor's height of 2 plus the ball's radius of 0.5.
  EXPECT_NEAR(ball->transform()->position().y, 2.5f, 0.02f);
}

TEST_F(PhysicsColliderTest, BadMeshIsRefusedWithAMessageNamingTheObject) {
  GameObject* course = GameObject::Create("Course");
  GameObject* ramp = GameObject::Create("Ramp", course->transform());
  auto mesh = std::make_shared<CollisionMesh>(*Floor(5));
  // The mesh has four vertices, so valid indices run from 0 to 3.
  mesh->indices[4] = 9;
  auto* collider = ramp->AddComponent<MeshCollider>();
  collider->mesh(mesh);
  EXPECT_TRUE(Debug::AnyCapturedMatches("MeshCollider on 'Course/Ramp': index 9 at position 4 is out of range"));
  RaycastHit hit;
  // A refused mesh leaves nothing in the world to hit, even though the ray points straight at the
  // square.
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  // The data is left as it was, for a fix to be put in.
  EXPECT_EQ(collider->mesh()->indices[4], 9u);
  mesh = std::make_shared<CollisionMesh>(*Floor(5));
  // Assigning a good mesh to the same collider brings it into the world, with no need for a new
  // component.
  collider->mesh(mesh);
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
}

TEST_F(PhysicsColliderTest, ConcaveMeshOnABodyFallsBackToItsHullOnce) {
  Ground();
  GameObject* crate = GameObject::Create("Crate");
  crate->transform()->position({0, 2, 0});
  auto* m = crate->AddComponent<MeshCollider>();
  m->mesh(Cube(0.5f));
  crate->AddComponent<Rigidbody>();
  Steps(100);
  // A hull comes to rest about 0.01 above its half size, hence 0.51 and not 0.5.
  EXPECT_NEAR(crate->transform()->position().y, 0.51f, 0.02f);
  // Swapping the mesh makes the collider take a new shape on the same body, which must not repeat
  // the warning.
  m->mesh(Cube(0.6f));
  Steps(20);
  int warnings = 0;
  for (const std::string& line : Debug::Captured()) {
    warnings += line.find("MeshCollider on 'Crate': exact triangles serve static scenery only") != std::string::npos;
  }
  EXPECT_EQ(warnings, 1);
}

TEST_F(PhysicsColliderTest, StaticColliderFollowsItsTransform) {
  GameObject* ground = Ground();
  GameObject* box = Box("Box", {0, 1, 0});
  Steps(60);
  // The box has settled by now, so it must notice that its support has gone and fall again, to -1
  // + 0.5 = -0.5.
  ground->transform()->position({0, -1.5f, 0});  // top face now at -1
  Steps(60);
  EXPECT_NEAR(box->transform()->position().y, -0.5f, 0.03f);

  // Moving a parent moves the collider too.
  GameObject* holder = GameObject::Create("Holder");
  // The holder is still at the origin, so the ground's pose is the same before and after this
  // call.
  ground->transform()->SetParent(holder->transform());
  // Takes the ground's top from -1 to -2, and the box with it to -1.5.
  holder->transform()->position({0, -1, 0});
  Steps(60);
  EXPECT_NEAR(box->transform()->position().y, -1.5f, 0.03f);
}

TEST_F(PhysicsColliderTest, DisabledColliderIsOutOfTheWorldUntilEnabledAgain) {
  GameObject* ground = Ground();
  GameObject* box = Box("Box", {0, 0.5f, 0});
  Steps(10);
  ground->GetComponent<BoxCollider>()->enabled(false);
  Steps(10);
  EXPECT_LT(box->transform()->position().y, 0.3f);
  // The box has sunk below its resting height. It is lifted clear and its fall speed cleared
  // before the ground returns, so that it lands from above instead of starting inside the ground.
  Body(box)->position({0, 3, 0});
  Body(box)->velocity({0, 0, 0});
  ground->GetComponent<BoxCollider>()->enabled(true);
  Steps(100);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsColliderTest, ResizingAColliderTakesEffect) {
  Ground();
  GameObject* box = Box("Box", {0, 0.5f, 0});
  Steps(30);
  // Growing from the centre at 0.5 puts the bottom at -1, inside the ground. The box must be
  // pushed up until its centre is at half of 3, or 1.5.
  box->GetComponent<BoxCollider>()->size({1, 3, 1});
  Steps(60);
  EXPECT_NEAR(box->transform()->position().y, 1.5f, 0.03f);
}

}  // namespace
