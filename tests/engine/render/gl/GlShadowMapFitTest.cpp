// Where the sun's shadow map looks (no GL needed).
#include "engine/render/gl/GlShadowMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

using namespace engine;

namespace {

// Checks GlShadowMap::Fit by projecting world points through the matrix it returns. Looking makes
// a camera view from an eye and a yaw, MapPoint takes a point into the map's normalized
// coordinates, and Inside tests those against the cube. One test checks coverage, the other that
// the fit holds steady between camera poses.
GlShadowMap::View Looking(Vector3 eye, float yawDegrees) {
  const Quaternion q = glm::angleAxis(glm::radians(yawDegrees), Vector3(0, 1, 0));
  GlShadowMap::View v;
  v.eye = eye;
  // Yaw 0 looks along +Z; at 90 degrees forward is +X and right is -Z.
  v.forward = q * Vector3(0, 0, 1);
  v.right = q * Vector3(1, 0, 0);
  v.up = Vector3(0, 1, 0);
  v.tanHalfFovY = std::tan(glm::radians(30.0f));
  v.aspect = 16.0f / 9.0f;
  v.nearPlane = 0.3f;
  v.farPlane = 500;
  return v;
}

Vector3 MapPoint(const GlShadowMap::Fitted& f, Vector3 world) {
  const Vector4 c = f.viewProjection * Vector4(world, 1);
  return Vector3(c) / c.w;
}

// The slack absorbs float rounding for points right on the cube's faces.
bool Inside(Vector3 ndc) { return std::fabs(ndc.x) <= 1.0001f && std::fabs(ndc.y) <= 1.0001f && std::fabs(ndc.z) <= 1.0001f; }

// Points the way the light travels, so subtracting it moves towards the sun.
const Vector3 kSun = glm::normalize(Vector3(0.3f, -1.0f, 0.4f));

}  // namespace

TEST(GlShadowMapFitTest, TheMapCoversTheViewUpToTheShadowDistanceAndCastersTowardsTheSun) {
  const GlShadowMap::View view = Looking({5, 2, -3}, 30);
  const GlShadowMap::Fitted f = GlShadowMap::Fit(view, kSun, 60, 2048);
  EXPECT_FLOAT_EQ(f.reach, 60);
  for (float depth : {0.3f, 30.0f, 60.0f}) {
    // Half extents of the view's slice at this depth: at 60, h is about 34.6 and w about 61.6.
    const float h = depth * view.tanHalfFovY, w = h * view.aspect;
    for (float sx : {-1.0f, 1.0f}) {
      for (float sy : {-1.0f, 1.0f}) {
        const Vector3 p = view.eye + view.forward * depth + view.right * (sx * w) + view.up * (sy * h);
        EXPECT_TRUE(Inside(MapPoint(f, p))) << depth;
      }
    }
  }
  // A tall caster well off towards the sun still lands in the map's depth.
  const Vector3 centre = view.eye + view.forward * 30.0f;
  EXPECT_TRUE(Inside(MapPoint(f, centre - kSun * (GlShadowMap::kCasterReach * 0.9f))));
  // Past the shadow distance nothing is covered.
  EXPECT_FALSE(Inside(MapPoint(f, view.eye + view.forward * 200.0f)));
}

TEST(GlShadowMapFitTest, TheMapKeepsItsSizeAsTheCameraTurnsAndMovesInWholeTexels) {
  const GlShadowMap::Fitted a = GlShadowMap::Fit(Looking({0, 2, 0}, 0), kSun, 60, 1024);
  const GlShadowMap::Fitted b = GlShadowMap::Fit(Looking({0, 2, 0}, 73), kSun, 60, 1024);
  EXPECT_FLOAT_EQ(a.texelWorldSize, b.texelWorldSize);
  // Sliding the camera a little: fixed points move across the map by whole texels only.
  const Vector3 probe(3, 0, 12);
  for (float step : {0.01f, 0.37f, 1.9f}) {
    const GlShadowMap::Fitted moved = GlShadowMap::Fit(Looking({step, 2, 0}, 0), kSun, 60, 1024);
    const Vector3 p0 = MapPoint(a, probe), p1 = MapPoint(moved, probe);
    // Normalized coordinates span 2 across 1024 texels, so a shift of 0.25 would be 128 texels.
    const float texels = (p1.x - p0.x) * 0.5f * 1024;
    EXPECT_NEAR(texels, std::round(texels), 1e-2f) << step;
  }
}
