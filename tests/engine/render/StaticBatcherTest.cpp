/*
 * Checks how static renderers are merged into world-space cell meshes and when they drop out
 * again. Building a camera frame brings the cells up to date, so MergedTriangles and Alone each
 * build one before they read anything. A draw without a renderer comes from a cell, one with a
 * renderer stands on its own, and the tests weigh these two against triangle counts.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "TestWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatcher.h"

using namespace engine;

namespace {

class StaticBatcherTest : public WorldTest {
 protected:
  StaticBatcherTest() {
    camera = GameObject::Create("Camera")->AddComponent<Camera>();
    // Far plane and draw distance are both 2000, so neither cuts off the scene by accident: even
    // the diagonal of the 1 km ground is only about 1,414 m.
    camera->farClipPlane = 2000;
    camera->transform()->position({0, 5, 0});
    world.Subsystem<RenderSettings>().drawDistance = 2000;
  }
  MeshRenderer* Put(const std::string& name, std::shared_ptr<Mesh> mesh, const std::shared_ptr<Material>& material,
                    Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->position(at);
    go->AddComponent<MeshFilter>(std::move(mesh));
    auto* r = go->AddComponent<MeshRenderer>(material);
    // No frame is built inside this helper, so callers can still change the renderer, or clear
    // this flag, before the batcher first sees it.
    r->isStatic = true;
    return r;
  }
  CameraFrame Frame() {
    CameraFrame frame;
    pipeline().BuildFrame(*camera, frame);
    return frame;
  }
  // Triangles the cells hold, over all of them.
  int MergedTriangles() {
    // The returned frame is dropped on purpose; without this call the cells would still show the
    // state before the caller's last change.
    Frame();
    int triangles = 0;
    for (const StaticBatcher::Cell& c : pipeline().statics().cells()) {
      if (c.mesh) triangles += static_cast<int>(c.mesh->indices().size() / 3);
    }
    return triangles;
  }
  // The renderers drawn on their own, by object name.
  std::vector<std::string> Alone() {
    std::vector<std::string> names;
    // The loop keeps the temporary frame alive because draws is a direct member of it; a reference
    // returned by a function call on the frame would dangle.
    for (const CameraFrame::Draw& d : Frame().draws) {
      if (d.renderer) names.push_back(d.renderer->gameObject()->name());
    }
    return names;
  }
  RenderPipeline& pipeline() { return world.Subsystem<RenderPipeline>(); }

  Camera* camera;
  std::shared_ptr<Material> paint = std::make_shared<Material>("Paint");
  std::shared_ptr<Material> glow = std::make_shared<Material>("Glow");
};

constexpr int kBoxTriangles = 12;

}  // namespace

TEST_F(StaticBatcherTest, ALargeGroundIsSplitIntoCellsAndTheViewDrawsOnlyThoseItSees) {
  // 1 km square in 10 m cells, 20,000 triangles; boxes in two materials on it.
  Put("Ground", MeshBuilder::Plane({1000, 1000}, 100, 100), paint, {0, 0, 0});
  // Cells are 128 m from the origin: these stand well inside one.
  for (int i = 0; i < 4; ++i) Put("Box", MeshBuilder::Box(), i % 2 ? paint : glow, {10 + 2.0f * i, 0.5f, 20});
  // In 128 m cells z = 400 falls into the fourth one from the origin (384 to 512), while the boxes
  // at z = 20 stand in the first.
  Put("Far box", MeshBuilder::Box(), paint, {10, 0.5f, 400});
  // 100 x 100 quads of two triangles make 20,000, and five boxes add 60.
  EXPECT_EQ(MergedTriangles(), 20000 + 5 * kBoxTriangles);
  EXPECT_EQ(pipeline().statics().sourceCount(), 6);

  const CameraFrame frame = Frame();
  int drawn = 0;
  int boxDraws = 0;
  for (const CameraFrame::Draw& d : frame.draws) {
    EXPECT_EQ(d.renderer, nullptr) << "every static renderer is drawn from a cell";
    drawn += static_cast<int>(d.mesh->indices().size() / 3);
    if (d.groundArea == 0) {
      ++boxDraws;
      // Cells hold world positions: the model matrix is the identity.
      EXPECT_EQ(d.localToWorld, Matrix4(1.0f));
      // An identity matrix alone would not prove that the vertices were moved; bounds reaching z =
      // 19 do, since the boxes stand at z = 20 and z = 400.
      EXPECT_GE(d.mesh->bounds().max().z, 19.0f);
    }
  }
  // The four near boxes share one cell, a draw per material; the far one has its own.
  EXPECT_EQ(boxDraws, 3);
  // Looking one way, far less than the whole ground is drawn.
  EXPECT_LT(drawn, 20000 / 2);
  // Without this lower limit an empty frame would pass the check above.
  EXPECT_GT(drawn, 0);
  // The ground-like cells come after what stands on them.
  ASSERT_FALSE(frame.draws.empty());
  EXPECT_GT(frame.draws.back().groundArea, 0);
  EXPECT_EQ(frame.draws.front().groundArea, 0);

  // Beyond the draw distance a cell is left out.
  world.Subsystem<RenderSettings>().drawDistance = 300;
  // A cell counts by its nearest edge: ground that starts before 300 may reach past it, but the
  // far box's cell mesh, near z = 400, has to go.
  for (const CameraFrame::Draw& d : Frame().draws) EXPECT_LT(d.mesh->bounds().min().z, 300.0f);
}

TEST_F(StaticBatcherTest, WhatChangesLeavesTheCellsAndTheRestStaysMerged) {
  struct Case {
    const char* what;
    std::function<void(MeshRenderer&)> change;
    bool drawnAlone;  // still drawn, now on its own
  };
  const Case cases[] = {
      {"moved", [](MeshRenderer& r) { r.transform()->position({11, 0.5f, 21}); }, true},
      {"parent moved",
       [](MeshRenderer& r) {
         // After SetParent only the parent is written to, so the batcher has to notice movement
         // that comes down the hierarchy.
         GameObject* parent = GameObject::Create("Parent");
         r.transform()->SetParent(parent->transform());
         parent->transform()->position({0, 0, 1});
       },
       true},
      {"own material", [](MeshRenderer& r) { r.material()->color = Color::red; }, true},
      {"other mesh", [](MeshRenderer& r) { r.GetComponent<MeshFilter>()->sharedMesh(MeshBuilder::Wedge()); }, true},
      {"mesh edited", [](MeshRenderer& r) { r.GetComponent<MeshFilter>()->sharedMesh()->RecalculateNormals(); }, true},
      {"made transparent", [](MeshRenderer& r) { r.sharedMaterial()->shader = ShaderKind::Transparent; }, true},
      {"switched off", [](MeshRenderer& r) { r.enabled(false); }, false},
      {"object hidden", [](MeshRenderer& r) { r.gameObject()->SetActive(false); }, false},
      {"destroyed",
       [this](MeshRenderer& r) {
         // The frame lets the destruction take effect before the cells are counted. From here on
         // the renderer pointer is dead, which is why the clean-up finds the object by name.
         Destroy(r.gameObject());
         Frames(1);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshRenderer* stays = Put("Stays", MeshBuilder::Box(), paint, {10, 0.5f, 20});
    // A fresh material for each case keeps the shader edit made through sharedMaterial away from
    // "Stays", which uses paint.
    MeshRenderer* changes = Put("Changes", MeshBuilder::Box(), std::make_shared<Material>("Own"), {12, 0.5f, 20});
    ASSERT_EQ(MergedTriangles(), 2 * kBoxTriangles);
    ASSERT_THAT(Alone(), ::testing::IsEmpty());

    c.change(*changes);
    // From 24 triangles to 12: the changed box has left, and its neighbour is still merged.
    EXPECT_EQ(MergedTriangles(), kBoxTriangles);
    if (c.drawnAlone) {
      EXPECT_THAT(Alone(), ::testing::ElementsAre("Changes"));
      // It stays out even once it stands still again.
      Frames(2);
      EXPECT_THAT(Alone(), ::testing::ElementsAre("Changes"));
    } else {
      EXPECT_THAT(Alone(), ::testing::IsEmpty());
    }
    Destroy(stays->gameObject());
    if (GameObject* left = GameObject::Find("Changes")) Destroy(left);
    if (GameObject* parent = GameObject::Find("Parent")) Destroy(parent);
    Frames(1);
    // Also guards the next case, whose starting count of 24 would be wrong if anything were left
    // over.
    EXPECT_EQ(MergedTriangles(), 0);
    EXPECT_TRUE(pipeline().statics().cells().empty()) << "nothing static left: the cells go";
  }
}

TEST_F(StaticBatcherTest, OnlyOpaqueShadowReceivingRenderersAreMerged) {
  auto glass = std::make_shared<Material>("Glass", ShaderKind::Transparent);
  auto water = std::make_shared<Material>("Water", ShaderKind::Water);
  Put("Glass", MeshBuilder::Box(), glass, {0, 0.5f, 20});
  Put("Water", MeshBuilder::Box(), water, {2, 0.5f, 20});
  Put("Unshadowed", MeshBuilder::Box(), paint, {4, 0.5f, 20})->receiveShadows = false;
  Put("Merged", MeshBuilder::Box(), paint, {6, 0.5f, 20});
  MeshRenderer* notStatic = Put("Moving", MeshBuilder::Box(), paint, {8, 0.5f, 20});
  // Cleared before the first frame, so this renderer is never merged, unlike the ones that leave
  // their cell later.
  notStatic->isStatic = false;
  EXPECT_THAT(Alone(), ::testing::UnorderedElementsAre("Glass", "Water", "Unshadowed", "Moving"));
  EXPECT_EQ(MergedTriangles(), kBoxTriangles);
}

TEST_F(StaticBatcherTest, MergedTrianglesKeepTheirFacingAndNormalsInTheWorld) {
  // Turned, scaled and mirrored: each merged triangle still winds outwards,
  // along its normals.
  MeshRenderer* box = Put("Box", MeshBuilder::Box(), paint, {10, 0.5f, 20});
  // One negative factor gives a determinant of -6, which reverses the winding, so merging has to
  // turn the index order back. The uneven factors also bend normals that go through the plain
  // matrix. Both are set before the first frame, or the box would count as moved and be drawn
  // alone.
  box->transform()->localScale({-2, 1, 3});
  box->transform()->localEulerAngles({0, 30, 0});
  Frame();
  ASSERT_EQ(pipeline().statics().cells().size(), 1u);
  const Mesh& merged = *pipeline().statics().cells()[0].mesh;
  ASSERT_EQ(merged.indices().size(), static_cast<size_t>(kBoxTriangles * 3));
  const std::vector<Vector3>& p = merged.positions();
  const std::vector<Vector3>& n = merged.normals();
  const Vector3 centre = box->transform()->position();
  for (size_t t = 0; t < merged.indices().size(); t += 3) {
    const uint32_t a = merged.indices()[t], b = merged.indices()[t + 1], c = merged.indices()[t + 2];
    const Vector3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
    // Only the sign matters here, as the cross product's length depends on the triangle's area.
    // This check ties winding to normal, the next one ties the normal to the outside; with winding
    // and normals both flipped, the first alone would still pass.
    EXPECT_GT(glm::dot(face, n[a]), 0.0f) << "triangle " << t / 3;
    EXPECT_GT(glm::dot(p[a] - centre, n[a]), 0.0f) << "triangle " << t / 3;
    EXPECT_NEAR(glm::length(n[a]), 1.0f, 1e-4f);
  }
}
