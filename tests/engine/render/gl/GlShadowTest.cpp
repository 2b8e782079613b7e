// The sun's shadows as drawn: a surface must not shadow itself in blotches
// (the sunlit side of a ball stays lit right up to where the sun grazes it)
// while a shadow still falls where it should, at every level with shadows.
#include <cmath>

#include "engine/render/gl/GlSceneTest.h"

using namespace engine;

namespace {

class GlShadowTest : public GlSceneTest {};

}  // namespace

TEST_F(GlShadowTest, SunlitSurfacesCarryNoBlotchesAndShadowsStillFall) {
  Settings().ambientLight = Color(0.25f, 0.25f, 0.25f);
  Camera* cam = MakeCamera({0, 3, -9}, {0, 1, 0});
  // A low sun from the left: much of the ball's side seen is lit at a grazing angle.
  Light* sun = MakeSun({28, 90, 0}, true);
  const Vector3 toSun = -sun->transform()->forward();
  MakeProp("Ground", MeshBuilder::Plane({60, 60}), Surface(ShaderKind::Lit, Color::white), {0, 0, 0});
  const Vector3 centre(0, 1.6f, 0);
  const float radius = 1.5f;
  MakeProp("Ball", MeshBuilder::Sphere(radius, 40, 28), Surface(ShaderKind::Lit, Color::white), centre);

  // Software renderers cap the map at 1024: the coarse case is the one drawn here.
  for (const int level : {2, 3, 4, 5}) {
    SCOPED_TRACE("quality level " + std::to_string(level));
    QualitySettings::SetQualityLevel(level);
    Draw(2);
    ASSERT_GT(renderer->stats().shadowMapSize, 0);
    int lit = 0, blotched = 0;
    for (int a = 0; a < 36; ++a) {
      for (int b = 1; b < 18; ++b) {
        const float yaw = glm::radians(static_cast<float>(a) * 10), pitch = glm::radians(static_cast<float>(b) * 10 - 90);
        const Vector3 n(std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw));
        const Vector3 p = centre + n * radius;
        const float facingSun = glm::dot(n, toSun);
        const float facingEye = glm::dot(n, glm::normalize(cam->transform()->position() - p));
        // Lit, and seen face-on enough to hit its own pixel.
        if (facingSun < 0.2f || facingEye < 0.4f) continue;
        const Rgb px = At(cam->WorldToScreenPoint(p));
        // Shadowed, the white ball shows only the ambient light (about 64 a channel).
        const int expected = static_cast<int>(255 * std::min(1.0f, 0.25f + facingSun) * 3);
        ++lit;
        blotched += px.Sum() < expected * 0.75;
      }
    }
    ASSERT_GT(lit, 40);
    EXPECT_EQ(blotched, 0) << "of " << lit << " sunlit points";
    // The open ground is lit; the ground on the ball's far side from the sun is in its shadow.
    const Rgb open = At(cam->WorldToScreenPoint({-3, 0, -3}));
    const Rgb shade = At(cam->WorldToScreenPoint(centre - glm::normalize(Vector3(toSun.x, 0, toSun.z)) * 2.8f - Vector3(0, centre.y, 0)));
    EXPECT_GT(open.Sum(), 500);
    EXPECT_LT(shade.Sum(), open.Sum() / 2);
  }
}
