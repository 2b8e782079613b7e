/*
 * Checks the easing curves through Easing::Evaluate alone, with no world or frames. One test walks
 * every index below kCount and pins both ends, another compares chosen points with known numbers,
 * and the last checks how the in, out and in-out forms of a family relate. The tests share only
 * the constant kFamilies table, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/tween/Easing.h"

using engine::Ease;
using engine::Easing;

namespace {

// Relies on the enumerators running without gaps from 0 to kCount - 1, since the loop below turns
// each index into a curve.
Ease EaseAt(int i) { return static_cast<Ease>(i); }

struct Family {
  Ease in, out, inOut;
};

// Linear has no row because it has no separate in and out forms. A new family needs a row here to
// get the symmetry checks.
const Family kFamilies[] = {
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

}  // namespace

TEST(TweenEasing, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  for (int i = 0; i < Easing::kCount; ++i) {
    SCOPED_TRACE(std::string(Easing::Name(EaseAt(i))));
    EXPECT_EQ(Easing::Evaluate(EaseAt(i), 0.0f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(EaseAt(i), 1.0f), 1.0f);
    // Progress outside the run is held at the ends.
    EXPECT_EQ(Easing::Evaluate(EaseAt(i), -0.25f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(EaseAt(i), 1.5f), 1.0f);
    // NaN counts as the start, so a bad progress value gives 0 instead of spreading into whatever
    // is being animated.
    EXPECT_EQ(Easing::Evaluate(EaseAt(i), std::numeric_limits<float>::quiet_NaN()), 0.0f);
    // Just inside the ends the curves stay near them (no jump at the clamp).
    EXPECT_NEAR(Easing::Evaluate(EaseAt(i), 1e-4f), 0.0f, 0.01f);
    // The tolerance leaves room for the exponential curves, whose formula gives about 2^-10, or
    // 0.001, beside the clamped end.
    EXPECT_NEAR(Easing::Evaluate(EaseAt(i), 1.0f - 1e-4f), 1.0f, 0.01f);
  }
  EXPECT_EQ(Easing::kDefault, Ease::OutQuad);
}

TEST(TweenEasing, CurvesMatchTheirReferenceValues) {
  // Hand-computed from the standard curve definitions; the bounce rows hit
  // each of its four arcs.
  struct Row {
    Ease ease;
    float t;
    double expected;
  };
  // For quad, cubic, quart, sine, expo and bounce, the in-out value at 0.25 is half the in value
  // at 0.5. Back differs: half of -0.0876975 is about -0.0438, not -0.0996818.
  const Row rows[] = {
      {Ease::Linear, 0.25f, 0.25},
      {Ease::InQuad, 0.5f, 0.25},         {Ease::OutQuad, 0.5f, 0.75},
      {Ease::InOutQuad, 0.25f, 0.125},    {Ease::InOutQuad, 0.75f, 0.875},
      {Ease::InCubic, 0.5f, 0.125},       {Ease::OutCubic, 0.5f, 0.875},
      {Ease::InOutCubic, 0.25f, 0.0625},
      {Ease::InQuart, 0.5f, 0.0625},      {Ease::OutQuart, 0.5f, 0.9375},
      {Ease::InOutQuart, 0.25f, 0.03125},
      {Ease::InSine, 0.5f, 0.29289322},   {Ease::OutSine, 0.5f, 0.70710678},
      {Ease::InOutSine, 0.25f, 0.14644661},
      {Ease::InExpo, 0.5f, 0.03125},      {Ease::OutExpo, 0.5f, 0.96875},
      {Ease::InOutExpo, 0.25f, 0.015625},
      {Ease::InBack, 0.5f, -0.0876975},   {Ease::OutBack, 0.5f, 1.0876975},
      {Ease::InOutBack, 0.25f, -0.0996818},
      {Ease::InElastic, 0.5f, -0.015625}, {Ease::OutElastic, 0.5f, 1.015625},
      {Ease::InOutElastic, 0.25f, 0.0119694},
      {Ease::OutBounce, 0.2f, 0.3025},    {Ease::OutBounce, 0.5f, 0.765625},
      {Ease::OutBounce, 0.8f, 0.94},      {Ease::OutBounce, 0.95f, 0.98453125},
      {Ease::InBounce, 0.5f, 0.234375},   {Ease::InOutBounce, 0.25f, 0.1171875},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(Easing::Name(r.ease)) + " at " + std::to_string(r.t));
    EXPECT_NEAR(Easing::Evaluate(r.ease, r.t), r.expected, 2e-6);
  }
}

TEST(TweenEasing, InAndOutMirrorEachOtherAndInOutIsPointSymmetric) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(std::string(Easing::Name(f.inOut)));
    EXPECT_NEAR(Easing::Evaluate(f.inOut, 0.5f), 0.5f, 1e-6);
    for (float t : {0.1f, 0.3f, 0.45f, 0.6f, 0.85f}) {
      SCOPED_TRACE(t);
      // With quad at t = 0.3, in gives 0.09 and out at 0.7 gives 0.91, so both sides are 0.09.
      EXPECT_NEAR(Easing::Evaluate(f.in, t), 1.0f - Easing::Evaluate(f.out, 1.0f - t), 1e-5);
      EXPECT_NEAR(Easing::Evaluate(f.inOut, t) + Easing::Evaluate(f.inOut, 1.0f - t), 1.0f, 1e-5);
    }
  }
}
