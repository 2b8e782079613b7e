/*
 * Checks mesh building, mesh editing and the per-object mesh copy against numbers worked out by
 * hand. One table of procedural shapes feeds both the count test and the winding test, so a new
 * row is covered by both. The later tests build small meshes whose normals, bounds and winding can
 * be followed on paper. Faces count as front when cross(b - a, c - a) points outwards, and
 * mirrored parts have to keep that rule.
 */
#include <gmock/gmock.h>

#include <functional>

#include "TestWorld.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

// One expected shape. It stores a maker and not a mesh, so each test builds a fresh one.
struct Shape {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  int vertices;
  size_t indices;
  Vector3 min, max;
};

const std::vector<Shape>& Shapes() {
  // Flat faces don't share vertices: a box has 6 x 4 = 24, a wedge 3 quads and 2 triangles, 12 + 6
  // = 18. The sphere repeats its seam, (8 + 1) x (4 + 1) = 45, and drops one triangle per segment
  // at each pole: 8 x 4 x 6 - 2 x 8 x 3 = 144 indices.
  static const std::vector<Shape> shapes = {
      {"box", [] { return MeshBuilder::Box({2, 4, 6}); }, 24, 36, {-1, -2, -3}, {1, 2, 3}},
      {"wedge", [] { return MeshBuilder::Wedge({4, 1, 10}); }, 18, 24, {-2, -0.5f, -5}, {2, 0.5f, 5}},
      // 2 rings of 9 for the side, a centre and 9 for each cap.
      {"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2, 8); }, 38, 96, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"sphere", [] { return MeshBuilder::Sphere(1, 8, 4); }, 45, 144, {-1, -1, -1}, {1, 1, 1}},
      {"plane", [] { return MeshBuilder::Plane({10, 4}, 2, 3); }, 12, 36, {-5, 0, -2}, {5, 0, 2}},
  };
  return shapes;
}

void ExpectVec(const Vector3& a, const Vector3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Counts a line once, however often the text occurs in it.
int CountLogLines(const std::string& needle) {
  int n = 0;
  for (const std::string& line : Debug::Captured()) n += line.find(needle) != std::string::npos;
  return n;
}

}  // namespace

TEST(RenderMesh, ProceduralShapesHaveTheirCountsAndBounds) {
  for (const Shape& s : Shapes()) {
    const auto mesh = s.make();
    EXPECT_EQ(mesh->vertexCount(), s.vertices) << s.name;
    EXPECT_EQ(mesh->indices().size(), s.indices) << s.name;
    EXPECT_EQ(mesh->normals().size(), mesh->positions().size()) << s.name;
    EXPECT_EQ(mesh->uvs().size(), mesh->positions().size()) << s.name;
    EXPECT_EQ(mesh->subMeshCount(), 1) << s.name;
    ExpectVec(mesh->bounds().min(), s.min, s.name);
    ExpectVec(mesh->bounds().max(), s.max, s.name);
  }
}

TEST(RenderMesh, NormalsAreUnitAndFacesWindOutwards) {
  for (const Shape& s : Shapes()) {
    const auto mesh = s.make();
    const auto& p = mesh->positions();
    const auto& n = mesh->normals();
    for (const Vector3& normal : n) EXPECT_NEAR(glm::length(normal), 1.0f, 1e-5f) << s.name;
    Vector3 inside(0);  // convex shapes: the vertex mean is inside
    // Dividing each vertex before adding gives the mean directly.
    for (const Vector3& v : p) inside += v / static_cast<float>(p.size());
    const auto& idx = mesh->indices();
    for (size_t i = 0; i < idx.size(); i += 3) {
      const Vector3 a = p[idx[i]], b = p[idx[i + 1]], c = p[idx[i + 2]];
      const Vector3 face = glm::cross(b - a, c - a);
      // The cross product is twice the triangle's area long, so a length near zero means collapsed
      // corners, and the direction tests below would say nothing.
      ASSERT_GT(glm::length(face), 1e-8f) << s.name << " triangle " << i / 3 << " is degenerate";
      // The front agrees with the vertex normals...
      EXPECT_GT(glm::dot(face, n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]]), 0) << s.name << " triangle " << i / 3;
      // ...and, these shapes being convex, points away from the middle.
      if (std::string(s.name) != "plane") {
        // The plane is left out because its middle lies in the same plane as its faces, which
        // makes this product zero.
        EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f - inside), 0) << s.name << " triangle " << i / 3;
      }
    }
  }
}

TEST(RenderMesh, RampSlopeFacesUpAndTowardsTheApproach) {
  const auto ramp = MeshBuilder::Wedge({4, 2, 8});
  int slopeVertices = 0;
  for (const Vector3& n : ramp->normals()) {
    // Picks out the slope alone: the sides and the back have y = 0 and the bottom has y = -1.
    if (n.y > 0.1f) {
      ++slopeVertices;
      EXPECT_LT(n.z, 0.0f);  // cars come from -Z
      // The ramp rises 2 over a length of 8, so its normal runs along (0, 8, -2) and z / y is
      // -0.25.
      EXPECT_NEAR(n.z / n.y, -2.0f / 8.0f, 1e-5f);
    }
  }
  // The slope is one quad with four corners of its own.
  EXPECT_EQ(slopeVertices, 4);
}

TEST(RenderMesh, BuilderMergesTransformedPartsIntoSubMeshes) {
  MeshBuilder b;
  b.AddBox({1, 1, 1}, glm::translate(Matrix4(1.0f), Vector3(-2, 0, 0)));
  b.BeginSubMesh();
  // A mirrored part still faces outwards.
  b.AddWedge({1, 1, 1}, glm::scale(glm::translate(Matrix4(1.0f), Vector3(2, 0, 0)), Vector3(-1, 1, 1)));
  const auto mesh = b.Build("Kerb");
  EXPECT_EQ(mesh->vertexCount(), 24 + 18);
  ASSERT_EQ(mesh->subMeshCount(), 2);
  EXPECT_EQ(mesh->GetIndices(0).size(), 36u);
  EXPECT_EQ(mesh->GetIndices(1).size(), 24u);
  // The unit box centred at x = -2 reaches -2.5 and the wedge centred at +2 reaches 2.5.
  ExpectVec(mesh->bounds().min(), {-2.5f, -0.5f, -0.5f}, "min");
  ExpectVec(mesh->bounds().max(), {2.5f, 0.5f, 0.5f}, "max");
  const auto& p = mesh->positions();
  const auto& idx = mesh->indices();
  Vector3 inside(0);
  // The box takes vertices 0 to 23 and indices 0 to 35, so the wedge's 18 vertices start at 24 and
  // its triangles at 36.
  for (size_t v = 24; v < p.size(); ++v) inside += p[v] / 18.0f;
  for (size_t i = 36; i < idx.size(); i += 3) {
    const Vector3 a = p[idx[i]], bb = p[idx[i + 1]], c = p[idx[i + 2]];
    EXPECT_GT(glm::dot(glm::cross(bb - a, c - a), (a + bb + c) / 3.0f - inside), 0) << i / 3;
  }

  // Appending a mesh with a transform: mirrored too, and without normals.
  Mesh bare("Bare");
  // Positions go in first, because indices past the vertices are refused.
  bare.positions({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
  bare.indices({0, 1, 2});
  MeshBuilder c;
  c.Append(bare, glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)));
  const auto merged = c.Build("Merged");
  EXPECT_EQ(merged->vertexCount(), 3);
  // cross(b - a, c - a) of the bare triangle is +Y; mirroring keeps it up.
  for (const Vector3& n : merged->normals()) ExpectVec(n, {0, 1, 0}, "derived normal");
  const auto& mi = merged->indices();
  const auto& mp = merged->positions();
  // Mirroring z alone would turn the cross product to -Y, as (0, 0, -1) x (1, 0, 0) = (0, -1, 0).
  // The builder must therefore reverse the corner order as well.
  EXPECT_GT(glm::cross(mp[mi[1]] - mp[mi[0]], mp[mi[2]] - mp[mi[0]]).y, 0);
}

TEST(RenderMesh, BadChangesAreRefusedAndLeaveTheMeshAsItWas) {
  // The refusals below log on purpose. Only EXPECT is used in this test, since a failed ASSERT
  // would return before the output is switched back on.
  Debug::SetStderr(false);
  auto mesh = MeshBuilder::Box();
  const uint64_t revision = mesh->revision();
  const std::vector<Vector3> positions = mesh->positions();
  // Each change breaks one rule. The NaN case passes the right count of 24, so only the finite
  // check can refuse it.
  struct Case {
    const char* what;
    std::function<bool()> change;
  } cases[] = {
      {"index past the vertices", [&] { return mesh->indices({0, 1, 99}); }},
      {"not whole triangles", [&] { return mesh->indices({0, 1}); }},
      {"normals", [&] { return mesh->normals({{0, 1, 0}}); }},
      {"uvs", [&] { return mesh->uvs({{0, 0}, {1, 1}}); }},
      {"fewer vertices than the triangles use", [&] { return mesh->positions({{0, 0, 0}}); }},
      {"not a finite number", [&] { return mesh->positions(std::vector<Vector3>(24, Vector3(NAN, 0, 0))); }},
  };
  for (const Case& c : cases) {
    // Emptied before each change so that the count of one covers this refusal alone.
    Debug::ClearCapture();
    EXPECT_FALSE(c.change()) << c.what;
    EXPECT_EQ(CountLogLines("Mesh 'Box': "), 1) << c.what;
    // All cases share one mesh, so a change that got through would also upset the cases after it.
    EXPECT_EQ(mesh->revision(), revision) << c.what;
    EXPECT_EQ(mesh->positions(), positions) << c.what;
    EXPECT_EQ(mesh->indices().size(), 36u) << c.what;
    EXPECT_EQ(mesh->normals().size(), 24u) << c.what;
  }
  // Good changes count as changes.
  std::vector<Vector3> moved = positions;
  // The box is centred on the origin, so lifting it by 1 puts the centre of the recalculated
  // bounds at y = 1.
  for (Vector3& v : moved) v += Vector3(0, 1, 0);
  EXPECT_TRUE(mesh->positions(moved));
  EXPECT_GT(mesh->revision(), revision);
  EXPECT_FLOAT_EQ(mesh->bounds().center.y, 1.0f);
  EXPECT_EQ(mesh->normals().size(), 24u);  // same count: kept
  Debug::SetStderr(true);
}

TEST(RenderMesh, RecalculatedNormalsBlendSharedVertices) {
  // A tent: two equal faces sharing the ridge A-B.
  Mesh tent("Tent");
  tent.positions({{0, 1, 0}, {0, 1, 1}, {-1, 0, 0.5f}, {1, 0, 0.5f}});
  tent.indices({2, 1, 0, 3, 0, 1});
  tent.RecalculateNormals();
  // The faces have normals along (-1, 1, 0) and (1, 1, 0). On the ridge they add up to (0, 2, 0),
  // which is straight up at unit length, while each eave belongs to one face and keeps that face's
  // slant.
  ExpectVec(tent.normals()[0], {0, 1, 0}, "ridge");
  const float s = std::sqrt(0.5f);
  ExpectVec(tent.normals()[2], {-s, s, 0}, "left eave");
  ExpectVec(tent.normals()[3], {s, s, 0}, "right eave");
}

class RenderMeshFilterTest : public WorldTest {};

TEST_F(RenderMeshFilterTest, GivesEachObjectItsOwnCopyOnRequest) {
  auto shared = MeshBuilder::Box();
  auto* a = GameObject::Create("A")->AddComponent<MeshFilter>(shared);
  auto* b = GameObject::Create("B")->AddComponent<MeshFilter>(shared);
  // The first call makes the copy and puts it in the filter, and later calls return the same one.
  Mesh* own = a->mesh().get();
  EXPECT_NE(own, shared.get());
  EXPECT_EQ(a->mesh().get(), own);  // made once
  // Keeps the count at 24 so the change is accepted, and collapses the copy to a point. If the
  // vertices were still shared, the shared box's bounds would shrink to zero too.
  own->positions(std::vector<Vector3>(24, Vector3(0)));
  EXPECT_EQ(b->sharedMesh(), shared);
  EXPECT_NE(shared->bounds().size(), Vector3(0));
  EXPECT_EQ(own->name, "Box (Instance)");
}
