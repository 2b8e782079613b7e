// Grouping a camera's draws into instanced batches (no GL needed).
#include "engine/render/gl/GlDrawBatcher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"

using namespace engine;

namespace {

// The draw holds raw pointers, so mesh and material must outlive the frame and the batches built
// from it. The queue is copied at this moment: a renderQueue set on the material afterwards does
// not reach the draw.
CameraFrame::Draw MakeDraw(const Mesh* mesh, const Material* material, float distance, Matrix4 model = Matrix4(1.0f)) {
  CameraFrame::Draw d;
  d.mesh = mesh;
  d.material = material;
  d.distance = distance;
  d.queue = material->renderQueue();
  d.localToWorld = model;
  return d;
}

}  // namespace

TEST(GlDrawBatcherTest, OpaqueDrawsSharingMeshShaderAndTextureBecomeOneInstancedBatch) {
  auto box = MeshBuilder::Box();
  auto ball = MeshBuilder::Sphere();
  Material red("Red"), blue("Blue"), textured("Textured"), unlit("Unlit", ShaderKind::Unlit);
  red.color = Color::red;
  blue.color = Color::blue;
  textured.mainTexture = std::make_shared<Texture>("T", 1, 1, std::vector<uint8_t>(4, 255));
  CameraFrame frame;
  // As the pipeline hands them over: opaque, nearest first.
  frame.draws = {MakeDraw(box.get(), &red, 1),      MakeDraw(ball.get(), &red, 2),
                 MakeDraw(box.get(), &blue, 3),     MakeDraw(box.get(), &textured, 4),
                 MakeDraw(box.get(), &unlit, 5),    MakeDraw(box.get(), &red, 6,
                                                             glm::scale(Matrix4(1.0f), Vector3(-1, 1, 1)))};
  GlDrawBatcher batcher;
  batcher.Build(frame);
  const auto& b = batcher.batches();
  // Six draws give five batches because only the first and third join. The last is a red box like
  // the first, but its mirrored matrix keeps it apart.
  ASSERT_EQ(b.size(), 5u);
  // Red and blue boxes differ only per instance: one batch, in order of its nearest member.
  EXPECT_EQ(b[0].mesh, box.get());
  EXPECT_EQ(b[0].instanceCount, 2);
  EXPECT_EQ(b[1].mesh, ball.get());
  // This compares the address of the material's own texture pointer, not of the texture, so a
  // batch stays valid only as long as the material it came from.
  EXPECT_EQ(b[2].texture, &textured.mainTexture);  // another texture: its own batch
  EXPECT_EQ(b[3].program, GlProgramId::Unlit);      // another shader: its own batch
  EXPECT_TRUE(b[4].mirrored);                       // mirrored faces wind the other way
  // Each instance carries its own material colour.
  const GlInstance& first = batcher.instances()[static_cast<size_t>(b[0].firstInstance)];
  const GlInstance& second = batcher.instances()[static_cast<size_t>(b[0].firstInstance + 1)];
  // Channel 0 is red and channel 2 is blue, so this also fixes the order within the batch: the
  // draw at distance 1 before the one at 3.
  EXPECT_EQ(first.color[0], 1.0f);
  EXPECT_EQ(second.color[2], 1.0f);
  // The sum shows that no draw was lost or put into two batches.
  int total = 0;
  for (const auto& batch : b) total += batch.instanceCount;
  EXPECT_EQ(total, 6);
}

TEST(GlDrawBatcherTest, SkyTransparentAndOverlayDrawsKeepTheirOrderOnePerBatch) {
  auto quad = MeshBuilder::Plane();
  Material sky("Sky", ShaderKind::Sky), solid("Solid"), glass("Glass", ShaderKind::Transparent),
      water("Water", ShaderKind::Water), overlay("Overlay", ShaderKind::Unlit);
  // Has to come before MakeDraw, which copies the queue.
  overlay.renderQueue(RenderQueue::Overlay);
  CameraFrame frame;
  // The blended draws come farthest first, at 9, 8 and 7. Both glass draws share mesh and
  // material, but joining them would move one across the water between them and blend in the wrong
  // order.
  frame.draws = {MakeDraw(quad.get(), &sky, 0),  MakeDraw(quad.get(), &solid, 1), MakeDraw(quad.get(), &glass, 9),
                 MakeDraw(quad.get(), &water, 8), MakeDraw(quad.get(), &glass, 7), MakeDraw(quad.get(), &overlay, 1)};
  GlDrawBatcher batcher;
  batcher.Build(frame);
  const auto& b = batcher.batches();
  ASSERT_EQ(b.size(), 6u);
  // Both tables run parallel to the batches by index. The overlay stays last although its distance
  // is only 1.
  const GlDrawBatcher::Pass passes[] = {GlDrawBatcher::Pass::Background,  GlDrawBatcher::Pass::Opaque,
                                        GlDrawBatcher::Pass::Transparent, GlDrawBatcher::Pass::Transparent,
                                        GlDrawBatcher::Pass::Transparent, GlDrawBatcher::Pass::Overlay};
  const GlProgramId programs[] = {GlProgramId::SkyMesh,     GlProgramId::Lit,         GlProgramId::Transparent,
                                  GlProgramId::Water,       GlProgramId::Transparent, GlProgramId::Unlit};
  for (size_t i = 0; i < b.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(b[i].pass, passes[i]);
    EXPECT_EQ(b[i].program, programs[i]);
    EXPECT_EQ(b[i].instanceCount, 1);
  }
}

TEST(GlDrawBatcherTest, ShaderAndPassFollowTheMaterialsQueue) {
  struct Case {
    ShaderKind shader;
    int queue;
    GlProgramId program;
    GlDrawBatcher::Pass pass;
  };
  // The queue alone decides the pass, and -1 leaves the shader's own default, as the Lit and Sky
  // rows show. The program follows the shader, except that Lit in the transparent queue takes the
  // Transparent program, while Unlit keeps its own there.
  const Case cases[] = {
      {ShaderKind::Lit, -1, GlProgramId::Lit, GlDrawBatcher::Pass::Opaque},
      {ShaderKind::Lit, RenderQueue::Transparent, GlProgramId::Transparent, GlDrawBatcher::Pass::Transparent},
      {ShaderKind::Unlit, RenderQueue::Transparent, GlProgramId::Unlit, GlDrawBatcher::Pass::Transparent},
      {ShaderKind::Transparent, RenderQueue::Geometry, GlProgramId::Transparent, GlDrawBatcher::Pass::Opaque},
      {ShaderKind::Lit, RenderQueue::Background, GlProgramId::Lit, GlDrawBatcher::Pass::Background},
      {ShaderKind::Sky, -1, GlProgramId::SkyMesh, GlDrawBatcher::Pass::Background},
      {ShaderKind::Lit, RenderQueue::Overlay, GlProgramId::Lit, GlDrawBatcher::Pass::Overlay},
  };
  for (const Case& c : cases) {
    Material m("M", c.shader);
    m.renderQueue(c.queue);
    // Packs both inputs into one number for the failure message: shader value 2 with queue 500
    // reads 20500, and with queue -1 it reads 19999.
    SCOPED_TRACE(static_cast<int>(c.shader) * 10000 + c.queue);
    EXPECT_EQ(GlDrawBatcher::ProgramFor(m), c.program);
    EXPECT_EQ(GlDrawBatcher::PassFor(m), c.pass);
  }
}

TEST(GlDrawBatcherTest, InstancesCarryTheModelRowsTextureTransformAndShadowFlag) {
  // Applied from right to left: scale, rotate, then move. The tilted axis and unequal factors
  // leave no symmetry, so rows mistaken for columns would show up.
  const Matrix4 model = glm::translate(Matrix4(1.0f), Vector3(1, 2, 3)) *
                        glm::rotate(Matrix4(1.0f), 0.7f, glm::normalize(Vector3(1, 2, 0))) *
                        glm::scale(Matrix4(1.0f), Vector3(4, 1, -2));
  GlInstance instance;
  Material m("M");
  m.mainTextureScale = Vector2(2, 3);
  m.mainTextureOffset = Vector2(0.25f, 0.5f);
  GlDrawBatcher::FillInstance(instance, model, &m, true);
  // Row by row: a point's world position is each row dotted with (p, 1).
  const Vector4 p(0.5f, -1.0f, 2.0f, 1.0f);
  const Vector4 expected = model * p;
  for (int row = 0; row < 3; ++row) {
    // Twelve floats are enough because the fourth row of such a matrix is always (0, 0, 0, 1). Row
    // 1 takes elements 4 to 7, with the y translation of 2 in element 7.
    const Vector4 r(instance.model[row * 4], instance.model[row * 4 + 1], instance.model[row * 4 + 2],
                    instance.model[row * 4 + 3]);
    EXPECT_NEAR(glm::dot(r, p), expected[row], 1e-5f) << "row " << row;
  }
  // Scale fills the first two elements and offset the last two: (2, 3, 0.25, 0.5).
  EXPECT_EQ(instance.uvTransform[0], 2.0f);
  EXPECT_EQ(instance.uvTransform[3], 0.5f);
  EXPECT_EQ(instance.emission[3], 1.0f);  // receives shadows
  // Filling the same instance again shows that the old flag of 1 is overwritten.
  GlDrawBatcher::FillInstance(instance, model, nullptr, false);
  EXPECT_EQ(instance.emission[3], 0.0f);
  EXPECT_EQ(instance.color[0], 1.0f);  // no material: white
}
