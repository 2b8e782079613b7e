/*
 * Runs the motion blur on headless frames and reads its work back from the material's values and
 * the backend's blit counter. With a material, a frame takes two blits by way of a reduced buffer;
 * without one it takes a single copy. The effect remembers the last frame's view-projection to
 * build the matrix from this view to the previous one and to measure the camera's speed. Switching
 * it off forgets that view, which the speed tests rely on.
 */
#include <gmock/gmock.h>

#include "TestWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTargets.h"
#include "engine/render/Texture.h"
#include "game/gameplay/FastMotionBlur.h"

using namespace engine;
using game::FastMotionBlur;

namespace {

class FastMotionBlurTest : public WorldTest {
 protected:
  FastMotionBlurTest() {
    GameObject* eye = GameObject::Create("MainCamera");
    camera = eye->AddComponent<Camera>();
    blur = eye->AddComponent<FastMotionBlur>();
    // Shared by the test and the effect, so the values written during a frame can be read here
    // afterwards.
    material = std::make_shared<Material>("FastMotionBlur");
    blur->motionBlurMaterial = material;
    blur->Distance = 0.3f;
  }
  // The cast holds because these tests run on the headless backend. The counter adds up over the
  // world's life, so two frames at two blits each read 4.
  uint64_t Blits() {
    return static_cast<HeadlessRenderBackend&>(world.Subsystem<RenderPipeline>().backend()).counters().blits;
  }
  static bool Near(const Matrix4& a, const Matrix4& b) {
    for (int c = 0; c < 4; ++c) {
      for (int r = 0; r < 4; ++r) {
        if (std::fabs(a[c][r] - b[c][r]) > 1e-4f) return false;
      }
    }
    return true;
  }

  Camera* camera;
  FastMotionBlur* blur;
  std::shared_ptr<Material> material;
};

TEST_F(FastMotionBlurTest, RendersTwoPassesThroughAReducedBlurBuffer) {
  Frames(1);
  const uint64_t first = Blits();
  EXPECT_EQ(first, 2u);
  // The shader gets 1 - Distance: 1 - 0.3 = 0.7.
  EXPECT_NEAR(material->GetFloat(FastMotionBlur::distanceID), 0.7f, 1e-6f);
  // The first frame has no previous view: an all-zero matrix.
  EXPECT_TRUE(Near(material->GetMatrix(FastMotionBlur::currentToPreviousViewProjectionMatrixID), Matrix4(0.0f)));
  const uint32_t id = material->GetRenderTargetId(FastMotionBlur::blurTexID);
  ASSERT_NE(id, 0u);
  ASSERT_NE(RenderTargets::Find(id), nullptr);
  // The default filter divides both sides by 4: 480 x 270.
  EXPECT_EQ(RenderTargets::Find(id)->width(), 1920 / 4);
  EXPECT_EQ(RenderTargets::Find(id)->height(), 1080 / 4);
  // A camera standing still maps each point onto itself.
  Frames(1);
  EXPECT_EQ(Blits(), 4u);
  EXPECT_TRUE(Near(material->GetMatrix(FastMotionBlur::currentToPreviousViewProjectionMatrixID), Matrix4(1.0f)));
}

TEST_F(FastMotionBlurTest, TheMatrixLeadsFromThisFramesViewToTheLastOne) {
  Frames(1);
  const Matrix4 before = camera->projectionMatrix() * camera->worldToCameraMatrix();
  camera->transform()->position({2, 0, 5});
  Frames(1);
  const Matrix4 now = camera->projectionMatrix() * camera->worldToCameraMatrix();
  // The inverse takes a point from this frame's clip space back to the world, and the earlier
  // matrix takes it on to where it was last frame. With an unmoved camera the two cancel to the
  // identity.
  EXPECT_TRUE(Near(material->GetMatrix(FastMotionBlur::currentToPreviousViewProjectionMatrixID),
                   before * glm::inverse(now)));
  // After the frame the current view has become the stored one, ready for the next.
  EXPECT_TRUE(Near(blur->previousViewProjection(), now));
}

TEST_F(FastMotionBlurTest, SwitchedOffItCostsNothing) {
  blur->enabled(false);
  Frames(3);
  EXPECT_EQ(Blits(), 0u);
  // While off, the effect leaves the material untouched as well as issuing no blits.
  EXPECT_FALSE(material->HasProperty(FastMotionBlur::blurTexID));
  // Switched on in the middle of a run, it renders that very frame.
  blur->enabled(true);
  Frames(1);
  EXPECT_EQ(Blits(), 2u);
}

TEST_F(FastMotionBlurTest, TheMaskIsPlainWhiteUnlessOneIsGiven) {
  Frames(1);
  auto plain = material->GetTexture(FastMotionBlur::maskTexID);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->width, 1);
  EXPECT_EQ(plain->pixels, (std::vector<uint8_t>{255, 255, 255, 255}));

  GameObject* other = GameObject::Create("Other");
  other->AddComponent<Camera>();
  auto* masked = other->AddComponent<FastMotionBlur>();
  auto otherMaterial = std::make_shared<Material>("FastMotionBlur");
  masked->motionBlurMaterial = otherMaterial;
  // Two by two pixels of four bytes each make the 16 bytes; the plain white default is one pixel
  // of four.
  masked->mask = std::make_shared<Texture>("mask", 2, 2, std::vector<uint8_t>(16, 128));
  Frames(1);
  EXPECT_EQ(otherMaterial->GetTexture(FastMotionBlur::maskTexID), masked->mask);
}

TEST_F(FastMotionBlurTest, OddFilterValuesStillGiveABuffer) {
  // Filters below 1 act as 1 and give the full size. For 7, 1920 / 7 and 1080 / 7 are cut to 274
  // and 154. For 5000 both divisions come to 0, and the size is held at 1 x 1.
  const std::pair<int, Vector2> cases[] = {{0, {1920, 1080}}, {-3, {1920, 1080}}, {7, {274, 154}}, {5000, {1, 1}}};
  for (auto [filter, size] : cases) {
    SCOPED_TRACE(filter);
    blur->FastFilter = filter;
    Frames(1);
    const RenderTarget* target = RenderTargets::Find(material->GetRenderTargetId(FastMotionBlur::blurTexID));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->width(), static_cast<int>(size.x));
    EXPECT_EQ(target->height(), static_cast<int>(size.y));
  }
}

TEST_F(FastMotionBlurTest, WithoutAMaterialTheFrameIsCopiedThrough) {
  blur->motionBlurMaterial = nullptr;
  Frames(1);
  EXPECT_EQ(Blits(), 1u);
}

}  // namespace

namespace {

// Adds nothing to the fixture; it gives the speed tests a suite name of their own.
class FastMotionBlurSpeedTest : public FastMotionBlurTest {};

}  // namespace

TEST_F(FastMotionBlurSpeedTest, TheStrengthRisesWithTheCamerasSpeed) {
  // Metres a second along the view; a cruise is left alone, a boost blurs fully.
  const std::pair<float, float> cases[] = {
      {0, 0}, {10, 0}, {FastMotionBlur::kCalmSpeed, 0}, {(FastMotionBlur::kCalmSpeed + FastMotionBlur::kFullSpeed) / 2, 0.5f},
      {FastMotionBlur::kFullSpeed, 1}, {90, 1}};
  for (auto [speed, strength] : cases) {
    SCOPED_TRACE(speed);
    // Off and on again drops the stored view, so a case does not inherit motion from the one
    // before it.
    blur->enabled(false);
    blur->enabled(true);
    for (int i = 0; i < 3; ++i) {
      // Moving speed / 60 in a frame of 1/60 s gives the wanted speed: 1.5 units a frame for 90.
      // The first frame after switching on has no earlier view to compare with, so it takes more
      // than one to measure a speed.
      camera->transform()->position(camera->transform()->position() + Vector3(0, 0, speed / 60));
      Frames(1);
    }
    // Strength is 0 up to kCalmSpeed, reaches 0.5 midway and stays at 1 from kFullSpeed on.
    EXPECT_NEAR(material->GetFloat(FastMotionBlur::strengthID), strength, 0.02f);
    // Frames of 1/60 s: the streaks are the frame's own motion.
    EXPECT_NEAR(material->GetFloat(FastMotionBlur::frameScaleID), 1.0f, 1e-3f);
  }
}

TEST_F(FastMotionBlurSpeedTest, SwitchedOnAgainItStartsFromNoMotion) {
  Frames(2);
  blur->enabled(false);
  // A jump of 40 made while the effect is off. Measured against the old view, it would look like a
  // very fast move on the first frame back.
  camera->transform()->position({0, 0, 40});
  Frames(5);
  blur->enabled(true);
  Frames(1);
  // The last boost's view is forgotten: no smear across the gap, no speed.
  EXPECT_TRUE(Near(material->GetMatrix(FastMotionBlur::currentToPreviousViewProjectionMatrixID), Matrix4(0.0f)));
  EXPECT_EQ(material->GetFloat(FastMotionBlur::strengthID), 0.0f);
}
