#include "engine/anim/AnimationCurve.h"

#include <cmath>

namespace engine::curve_detail {
namespace {

// Fritsch-Carlson: a slope no steeper than three times either neighbouring
// secant keeps a monotone run monotone, so the cubic cannot overshoot a key.
float ClampedSlope(float prevValue, float value, float nextValue, float prevTime, float time, float nextTime) {
  if (prevTime == time || nextTime == time) return 0.0f;  // curve end: flat
  const float before = (value - prevValue) / (time - prevTime);
  const float after = (nextValue - value) / (nextTime - time);
  if (before * after <= 0.0f) return 0.0f;  // turning point or flat run
  const float slope = (nextValue - prevValue) / (nextTime - prevTime);
  const float limit = 3.0f * std::min(std::fabs(before), std::fabs(after));
  return std::copysign(std::min(std::fabs(slope), limit), slope);
}

}  // namespace

Vector4 SmoothSegment(const Vector4& a, const Vector4& b, const Vector4& c, const Vector4& d, float ta, float tb,
                      float tc, float td, float u) {
  const float span = tc - tb;
  const float u2 = u * u;
  const float u3 = u2 * u;
  const float h00 = 2 * u3 - 3 * u2 + 1;
  const float h10 = u3 - 2 * u2 + u;
  const float h01 = -2 * u3 + 3 * u2;
  const float h11 = u3 - u2;
  Vector4 out;
  for (int i = 0; i < 4; ++i) {
    const float m1 = ClampedSlope(a[i], b[i], c[i], ta, tb, tc);
    const float m2 = ClampedSlope(b[i], c[i], d[i], tb, tc, td);
    out[i] = h00 * b[i] + h10 * span * m1 + h01 * c[i] + h11 * span * m2;
  }
  return out;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float u) {
  return glm::normalize(glm::slerp(a, b, u));
}

}  // namespace engine::curve_detail
