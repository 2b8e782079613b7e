/*
 * Checks how a curve turns a time into a value: between keys, on them, outside their range and
 * with no keys at all. The same template is tried with floats, rotations and colours, in linear
 * and smooth interpolation. The curves are plain values, so no game world or frame loop is
 * involved.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"

using namespace engine;

// From 10 at t=1 to 30 at t=3 the value climbs 10 per unit, so t=2.5 gives 25; half way down from
// 30 to 0 gives 15. Times before the first key or after the last take that key's value.
TEST(AnimationCurve, LinearRunsKeyToKeyAndHoldsOutside) {
  const AnimationCurve<float> curve({{1.0f, 10.0f}, {3.0f, 30.0f}, {4.0f, 0.0f}});
  struct Case {
    float time, expected;
  } cases[] = {{-5.0f, 10.0f}, {1.0f, 10.0f}, {2.0f, 20.0f}, {2.5f, 25.0f},
               {3.0f, 30.0f},  {3.5f, 15.0f}, {4.0f, 0.0f},  {9.0f, 0.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.expected) << "t=" << c.time;
}

TEST(AnimationCurve, EmptyCurveGivesTheFallbackAndAddKeyKeepsOrder) {
  AnimationCurve<float> curve;
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f, 7.0f), 7.0f);
  curve.AddKey(2.0f, 20.0f);
  curve.AddKey(0.0f, 0.0f);
  // With keys (0, 0) and (2, 4) the value at t=1 is 2; had the older key at t=2 survived, it would
  // be 10.
  curve.AddKey(2.0f, 4.0f);  // same time replaces
  ASSERT_EQ(curve.keys().size(), 2u);
  EXPECT_FLOAT_EQ(curve.keys()[0].time, 0.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 2.0f);
  EXPECT_FLOAT_EQ(curve.endTime(), 2.0f);
}

TEST(AnimationCurve, SmoothTwoKeysEaseInAndOut) {
  const auto curve = AnimationCurve<float>::Line(0.0f, 0.0f, 1.0f, 1.0f, CurveInterpolation::Smooth);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
  // 3t² - 2t³ at t=0.25 is 0.1875 - 0.03125 = 0.15625, below the straight line's 0.25.
  EXPECT_NEAR(curve.Evaluate(0.25f), 0.15625f, 1e-6);  // smoothstep
  EXPECT_LT(curve.Evaluate(0.05f), 0.05f);
  EXPECT_GT(curve.Evaluate(0.95f), 0.95f);
}

TEST(AnimationCurve, SmoothNeverOvershootsBetweenKeys) {
  // Unevenly spaced keys with a sharp step: plain Catmull-Rom rings here.
  const AnimationCurve<float> curve({{0.0f, 0.0f}, {0.1f, 0.0f}, {0.2f, 10.0f}, {2.0f, 10.5f}, {2.2f, 3.0f}},
                                    CurveInterpolation::Smooth);
  const auto& k = curve.keys();
  for (size_t i = 0; i + 1 < k.size(); ++i) {
    const float lo = std::min(k[i].value, k[i + 1].value), hi = std::max(k[i].value, k[i + 1].value);
    // Steps 0 to 50 take in both end keys. Each sample must stay between the segment's two key
    // values, so the first segment has to stay flat at 0 although the next one leaps to 10.
    for (int s = 0; s <= 50; ++s) {
      const float t = k[i].time + (k[i + 1].time - k[i].time) * s / 50.0f;
      const float v = curve.Evaluate(t);
      EXPECT_GE(v, lo - 1e-4f) << "t=" << t;
      EXPECT_LE(v, hi + 1e-4f) << "t=" << t;
    }
  }
  // Through the keys themselves.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.2f), 10.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 10.5f);
}

TEST(AnimationCurve, RotationsTakeTheShortArcEvenWithFlippedKeys) {
  const Quaternion a = EulerDegrees(0, 10, 0);
  // The negated key makes the dot product of the two negative, and a blend that ignores this turns
  // the long way round. The checks below take the absolute dot product, since either sign of the
  // result is the same rotation.
  const Quaternion b = -EulerDegrees(0, 50, 0);  // same rotation, other sign
  for (CurveInterpolation mode : {CurveInterpolation::Linear, CurveInterpolation::Smooth}) {
    const AnimationCurve<Quaternion> curve({{0.0f, a}, {1.0f, b}}, mode);
    const Quaternion mid = curve.Evaluate(0.5f);
    EXPECT_NEAR(glm::length(mid), 1.0f, 1e-5f);
    // Half way is a yaw of 30 degrees, not a detour the long way round.
    EXPECT_NEAR(std::fabs(glm::dot(mid, EulerDegrees(0, 30, 0))), 1.0f, 1e-5f) << static_cast<int>(mode);
  }
}

// Red is 1 in both keys and must not move, while green and alpha each fall from 1 to 0 and meet at
// 0.5.
TEST(AnimationCurve, ColourGradientBlendsChannels) {
  const AnimationCurve<Color> fade({{0.0f, Color(1, 1, 0, 1)}, {1.0f, Color(1, 0, 0, 0)}});
  const Color mid = fade.Evaluate(0.5f);
  EXPECT_FLOAT_EQ(mid.r, 1.0f);
  EXPECT_FLOAT_EQ(mid.g, 0.5f);
  EXPECT_FLOAT_EQ(mid.a, 0.5f);
}
