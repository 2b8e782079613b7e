/*
 * Checks that active markers are listed as spheres, with the centre taken from their object and
 * the radius from their own size, and that they write to the log only when the shared switch is
 * on.
 */
#include "game/gameplay/Gizmose.h"

#include <gtest/gtest.h>

#include "SceneryTest.h"

using namespace engine;
using namespace game;

namespace {

class SceneryGizmoseTest : public SceneryTest {
 protected:
  // The switch is static and outlives a test, so it is cleared here to keep the next one silent.
  ~SceneryGizmoseTest() override { Gizmose::logSpheres = false; }

  Gizmose* Marker(const std::string& name, Vector3 at, float size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->position(at);
    auto* g = go->AddComponent<Gizmose>();
    g->gizmoseSize = size;
    return g;
  }
};

TEST_F(SceneryGizmoseTest, ListsARedSphereForEachActiveMarkerAndDrawsNothingByItself) {
  Marker("Spawn", {1, 2, 3}, 0.5f);
  Gizmose* hidden = Marker("Hidden", {9, 9, 9}, 4);
  hidden->gameObject()->SetActive(false);
  Frames(1);
  const auto spheres = Gizmose::Spheres();
  ASSERT_EQ(spheres.size(), 1u);
  EXPECT_EQ(spheres[0].centre, Vector3(1, 2, 3));
  EXPECT_EQ(spheres[0].radius, 0.5f);
  EXPECT_EQ(spheres[0].color, Color::red);
  EXPECT_FALSE(Debug::AnyCapturedMatches("Gizmose"));  // silent unless asked
}

TEST_F(SceneryGizmoseTest, FollowsItsObjectAndLogsItsSphereWhenAsked) {
  Gizmose::logSpheres = true;
  Gizmose* g = Marker("Checkpoint", {0, 0, 0}, 2);
  g->gameObject()->SetActive(false);
  // Moved while inactive, with no frame run after it is switched back on, so activation itself
  // must log the new position.
  g->transform()->position({4, 5, 6});
  g->gameObject()->SetActive(true);
  EXPECT_EQ(g->GizmoSphere().centre, Vector3(4, 5, 6));
  EXPECT_TRUE(Debug::AnyCapturedMatches(
      R"(Gizmose 'Checkpoint': sphere at \(4\.00, 5\.00, 6\.00\), radius 2\.00)"));
}

}  // namespace
