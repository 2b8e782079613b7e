// The boost's motion blur drawn by the real renderer: a camera runs down a
// corridor of fine chequers and the frame is compared with the same view
// drawn sharp. The middle of the view (where a driver looks) must stay
// readable, the sides must streak at speed, and nothing must blur slowly.
#include <cmath>
#include <string>

#include "engine/render/gl/GlSceneTest.h"
#include "game/gameplay/FastMotionBlur.h"

using namespace engine;
using game::FastMotionBlur;

namespace {

class GlFastMotionBlurTest : public GlSceneTest {
 protected:
  void SetUp() override {
    GlSceneTest::SetUp();
    if (!renderer) return;
    camera = MakeCamera({0, 1.5f, 0}, {0, 1.5f, 10});
    camera->fieldOfView = 62;
    camera->farClipPlane = 2000;
    blur = camera->gameObject()->AddComponent<FastMotionBlur>();
    blur->motionBlurMaterial = std::make_shared<Material>("FastMotionBlur", ShaderKind::Unlit);
    blur->Distance = camera->nearClipPlane / 12.0f;  // as the driving camera has it
    // Walls either side, a floor and a far end, in half-metre chequers:
    // detail everywhere in view.
    for (const float x : {-5.0f, 5.0f}) {
      GameObject* wall = MakeProp("Wall", MeshBuilder::Plane({12, 400}), Chequered({3, 100}), {x, 1.5f, 200});
      wall->transform()->localEulerAngles({0, 0, x < 0 ? -90.0f : 90.0f});
    }
    MakeProp("Floor", MeshBuilder::Plane({10, 400}), Chequered({2.5f, 100}), {0, 0, 200});
    GameObject* end = MakeProp("End", MeshBuilder::Plane({10, 12}), Chequered({2.5f, 3}), {0, 1.5f, 40});
    end->transform()->localEulerAngles({-90, 0, 0});
  }

  static std::shared_ptr<Material> Chequered(Vector2 repeats) {
    auto m = Surface(ShaderKind::Unlit, Color::white);
    m->mainTexture = std::make_shared<Texture>("Chequers", 8, 8, Chequers(8));
    m->mainTextureScale = repeats;
    return m;
  }

  static std::vector<uint8_t> Chequers(int size) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const uint8_t v = (x + y) % 2 ? 230 : 20;
        for (int c = 0; c < 3; ++c) rgba[(static_cast<size_t>(y) * size + x) * 4 + c] = v;
        rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] = 255;
      }
    }
    return rgba;
  }

  // Mean |dx| + |dy| of the brightness over a box (fractions of the frame,
  // y from the top).
  double EdgeEnergy(double x0, double x1, double y0, double y1) const {
    auto luma = [&](int x, int y) {
      const Rgb p = At(x, height_ - 1 - y);
      return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
    };
    double sum = 0;
    int count = 0;
    for (int y = static_cast<int>(y0 * height_); y < static_cast<int>(y1 * height_) - 1; ++y) {
      for (int x = static_cast<int>(x0 * width_); x < static_cast<int>(x1 * width_) - 1; ++x) {
        sum += std::fabs(luma(x + 1, y) - luma(x, y)) + std::fabs(luma(x, y + 1) - luma(x, y));
        ++count;
      }
    }
    return count ? sum / count : 0;
  }
  // The view's centre, where the road ahead is, and its outer sides.
  double Centre() const { return EdgeEnergy(0.3, 0.7, 0.25, 0.6); }
  double Sides() const { return (EdgeEnergy(0.0, 0.12, 0.2, 0.8) + EdgeEnergy(0.88, 1.0, 0.2, 0.8)) / 2; }

  Camera* camera = nullptr;
  FastMotionBlur* blur = nullptr;
};

}  // namespace

TEST_F(GlFastMotionBlurTest, TheSidesStreakAtSpeedWhileTheMiddleStaysSharp) {
  struct Case {
    float speed;  // metres a second, straight ahead
    double centreKept;  // at least this share of the sharp frame's detail
    double sidesKept;   // at most this share (1: no limit)
  };
  // A cruise does not blur; a boost streaks the sides and keeps the middle.
  const Case cases[] = {{10, 0.95, 1.0}, {65, 0.8, 0.6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    camera->transform()->position({0, 1.5f, 0});
    blur->enabled(true);
    for (int i = 0; i < 4; ++i) {
      camera->transform()->position(camera->transform()->position() + Vector3(0, 0, c.speed / 60));
      Draw();
    }
    const double centre = Centre(), sides = Sides();
    blur->enabled(false);
    Draw();  // the camera stands: the same view, sharp
    const double sharpCentre = Centre(), sharpSides = Sides();
    ASSERT_GT(sharpCentre, 5) << "the chequers are not drawn";
    ASSERT_GT(sharpSides, 5);
    // The shares kept, for --gtest_output=xml: the figures to compare shader changes by.
    const std::string at = std::to_string(static_cast<int>(c.speed));
    RecordProperty("centre_kept_at_" + at, std::to_string(centre / sharpCentre));
    RecordProperty("sides_kept_at_" + at, std::to_string(sides / sharpSides));
    EXPECT_GE(centre, c.centreKept * sharpCentre) << "centre " << centre << " against " << sharpCentre;
    if (c.sidesKept < 1) {
      EXPECT_LE(sides, c.sidesKept * sharpSides) << "sides " << sides << " against " << sharpSides;
    } else {
      EXPECT_GE(sides, 0.95 * sharpSides) << "a cruise blurs the sides";
    }
  }
}

TEST_F(GlFastMotionBlurTest, AStandingCameraAfterAPauseDoesNotBlurAcrossTheGap) {
  // A boost, the blur off while the camera travels on, then on again: the
  // first frame back has no motion of its own to show.
  blur->enabled(true);
  Draw(2);
  blur->enabled(false);
  camera->transform()->position({0, 1.5f, 30});
  Draw();
  const double sharp = Sides();
  blur->enabled(true);
  Draw();
  EXPECT_GE(Sides(), 0.95 * sharp);
}
