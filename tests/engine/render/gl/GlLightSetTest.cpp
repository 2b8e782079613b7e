// Which lights a camera's surfaces take (no GL needed).
#include "engine/render/gl/GlLightSet.h"

#include "TestWorld.h"
#include "engine/render/Light.h"

using namespace engine;

class GlLightSetTest : public WorldTest {
 protected:
  // The world owns the light's object; callers only borrow the pointer.
  Light* Make(LightType type, float intensity, Vector3 position, float range = 10) {
    auto* l = GameObject::Create("Light")->AddComponent<Light>();
    l->type = type;
    l->intensity = intensity;
    l->range = range;
    l->transform()->position(position);
    return l;
  }
};

TEST_F(GlLightSetTest, TheBrightestDirectionalLightIsTheSunAndShinesAlongItsForwardAxis) {
  Light* dim = Make(LightType::Directional, 0.3f, {0, 0, 0});
  Light* bright = Make(LightType::Directional, 1.2f, {0, 0, 0});
  bright->color = Color(1, 0.5f, 0.25f);
  bright->shadows = true;
  bright->transform()->localRotation(EulerDegrees(90, 0, 0));
  // The dim light comes first, so simply taking the first directional light would fail.
  const GlLightSet set = GlLightSet::Gather({dim, bright}, Vector3(0));
  ASSERT_TRUE(set.hasSun);
  EXPECT_TRUE(set.sunShadows);
  // Turning 90 degrees about x points the forward axis straight down.
  EXPECT_NEAR(set.sunDirection.y, -1.0f, 1e-5f);
  // Colour times intensity: 1 x 1.2 = 1.2 for red and 0.25 x 1.2 = 0.3 for blue.
  EXPECT_NEAR(set.sunColor.x, 1.2f, 1e-5f);
  EXPECT_NEAR(set.sunColor.z, 0.3f, 1e-5f);
  EXPECT_EQ(set.pointCount, 0);
  EXPECT_FALSE(GlLightSet::Gather({}, Vector3(0)).hasSun);
}

TEST_F(GlLightSetTest, LampsAroundTheCameraWinTheLimitedSlotsOverBrightDistantOnes) {
  std::vector<const Light*> lights;
  // Many bright lamps far away...
  for (int i = 0; i < 30; ++i) lights.push_back(Make(LightType::Point, 5, {200.0f + static_cast<float>(i), 0, 0}));
  // ...one dim lamp whose reach takes in the camera, one switched off, one with no reach.
  Light* near = Make(LightType::Point, 0.5f, {3, 0, 0}, 6);
  // Added after the bright lamps so that list order cannot win it the slot. At 3 m with a range of
  // 6 it reaches the camera; lamps at 200 m with a range of 10 do not.
  lights.push_back(near);
  // This lamp and the next stand 1 m away, closer than the dim one, so either would threaten slot
  // 0 if it counted.
  lights.push_back(Make(LightType::Point, 0, {1, 0, 0}));
  lights.push_back(Make(LightType::Point, 3, {1, 0, 0}, 0));
  const GlLightSet set = GlLightSet::Gather(lights, Vector3(0));
  ASSERT_EQ(set.pointCount, GlLightSet::kMaxPointLights);
  EXPECT_EQ(set.pointPositionRange[0], Vector4(3, 0, 0, 6));
  // Neither unlit lamp, at x = 1, may fill a later slot.
  for (int i = 1; i < set.pointCount; ++i) EXPECT_GE(set.pointPositionRange[static_cast<size_t>(i)].x, 200.0f);
  // Colour carries the intensity.
  EXPECT_NEAR(set.pointColor[0].x, 0.5f, 1e-5f);
}
