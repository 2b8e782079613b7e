#include <gtest/gtest.h>

#include <limits>

#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshSimplifier.h"

using namespace engine;

TEST(MeshSimplifierTest, FarCopiesKeepTheOutlineWithFewerTriangles) {
  // A 4 m ball of 24 x 16 in 1 m cubes: far fewer triangles, the same size
  // to within half a cube, normals still unit and pointing out.
  const std::shared_ptr<Mesh> ball = MeshBuilder::Sphere(2.0f, 24, 16);
  const std::shared_ptr<Mesh> far = MeshSimplifier::Cluster(*ball, 1.0f, "far");
  ASSERT_NE(far, nullptr);
  EXPECT_LT(far->indices().size(), ball->indices().size() / 3);
  EXPECT_GT(far->indices().size(), 0u);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(far->bounds().extents[axis], ball->bounds().extents[axis], 0.5f) << axis;
  }
  for (size_t v = 0; v < far->positions().size(); ++v) {
    EXPECT_NEAR(glm::length(far->normals()[v]), 1.0f, 1e-4f);
    EXPECT_GT(glm::dot(far->normals()[v], far->positions()[v]), 0.0f);
  }
  // A flat grid stays flat, and finer cubes than its cells change nothing.
  const std::shared_ptr<Mesh> plane = MeshBuilder::Plane({40, 40}, 4, 4);
  const std::shared_ptr<Mesh> same = MeshSimplifier::Cluster(*plane, 1.0f, "same");
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->indices().size(), plane->indices().size());
  for (const Vector3& p : same->positions()) EXPECT_FLOAT_EQ(p.y, 0.0f);
}

TEST(MeshSimplifierTest, SmallerThanACubeOrABadSizeGivesNothing) {
  const std::shared_ptr<Mesh> pebble = MeshBuilder::Box({0.2f, 0.2f, 0.2f});
  // The pebble straddles no cube's side: it melts away wholly.
  Mesh moved = *pebble;
  std::vector<Vector3> positions = moved.positions();
  for (Vector3& p : positions) p += Vector3(0.5f);
  ASSERT_TRUE(moved.positions(positions));
  EXPECT_EQ(MeshSimplifier::Cluster(moved, 1.0f, "gone"), nullptr);
  for (const float size : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    EXPECT_EQ(MeshSimplifier::Cluster(*pebble, size, "bad"), nullptr) << size;
  }
}

TEST(MeshSimplifierTest, SubMeshesStayApart) {
  Mesh two("two");
  const std::shared_ptr<Mesh> box = MeshBuilder::Box({4, 4, 4});
  std::vector<uint32_t> first(box->indices().begin(), box->indices().begin() + 18);
  std::vector<uint32_t> second(box->indices().begin() + 18, box->indices().end());
  two = *box;
  ASSERT_TRUE(two.SetSubMeshes({first, second}));
  const std::shared_ptr<Mesh> far = MeshSimplifier::Cluster(two, 1.0f, "far");
  ASSERT_NE(far, nullptr);
  ASSERT_EQ(far->subMeshCount(), 2);
  // A 4 m box in 1 m cubes loses nothing: its corners are cubes apart.
  EXPECT_EQ(far->subMeshes()[0].indexCount, 18u);
  EXPECT_EQ(far->subMeshes()[1].indexCount, 18u);
}
