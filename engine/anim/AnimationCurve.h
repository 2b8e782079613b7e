#pragma once
// A curve of timed keys of one value type, sampled at any time: float (sizes),
// Vector3 (positions, scales), Quaternion (rotations) or Color (gradients).
// Before the first key it holds the first value, after the last the last.
//
// Linear runs straight from key to key (rotations take the shortest arc).
// Smooth is a cubic through the keys whose slopes come from the neighbouring
// keys, flat at both ends and at every turning point, and limited so it never
// overshoots between two keys: a two-key curve eases in and out.
#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Color.h"

namespace engine {

enum class CurveInterpolation { Linear, Smooth };

template <typename T>
struct Keyframe {
  float time = 0;
  T value{};
};

namespace curve_detail {
inline Vector4 ToVec4(float v) { return {v, 0, 0, 0}; }
inline Vector4 ToVec4(const Vector2& v) { return {v, 0, 0}; }
inline Vector4 ToVec4(const Vector3& v) { return {v, 0}; }
inline Vector4 ToVec4(const Vector4& v) { return v; }
inline Vector4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
inline Vector4 ToVec4(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

template <typename T>
T FromVec4(const Vector4& v) {
  if constexpr (std::is_same_v<T, float>) return v.x;
  else if constexpr (std::is_same_v<T, Vector2>) return Vector2(v);
  else if constexpr (std::is_same_v<T, Vector3>) return Vector3(v);
  else if constexpr (std::is_same_v<T, Vector4>) return v;
  else if constexpr (std::is_same_v<T, Color>) return Color(v.x, v.y, v.z, v.w);
  else return glm::normalize(Quaternion(v.w, v.x, v.y, v.z));
}

// Cubic between keys b and c with clamped slopes from a..d (a == b at the
// start, d == c at the end); u runs 0..1 across b..c.
Vector4 SmoothSegment(const Vector4& a, const Vector4& b, const Vector4& c, const Vector4& d, float ta, float tb,
                      float tc, float td, float u);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float u);
}  // namespace curve_detail

template <typename T>
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe<T>> keys, CurveInterpolation mode = CurveInterpolation::Linear)
      : interpolation(mode) {
    for (const Keyframe<T>& k : keys) AddKey(k.time, k.value);
  }
  static AnimationCurve Constant(const T& value) { return AnimationCurve({{0.0f, value}}); }
  static AnimationCurve Line(float t0, const T& v0, float t1, const T& v1,
                             CurveInterpolation mode = CurveInterpolation::Linear) {
    return AnimationCurve({{t0, v0}, {t1, v1}}, mode);
  }

  CurveInterpolation interpolation = CurveInterpolation::Linear;

  // Keeps the keys in time order; a key at an existing time replaces it.
  void AddKey(float time, const T& value) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), time,
                               [](const Keyframe<T>& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == time) {
      it->value = value;
    } else {
      keys_.insert(it, Keyframe<T>{time, value});
    }
    if constexpr (std::is_same_v<T, Quaternion>) AlignHemispheres();
  }
  void ClearKeys() { keys_.clear(); }

  const std::vector<Keyframe<T>>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  // An empty curve yields `fallback`.
  T Evaluate(float time, const T& fallback = T{}) const {
    if (keys_.empty()) return fallback;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    const size_t i = static_cast<size_t>(
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe<T>& k) { return t < k.time; }) -
        keys_.begin() - 1);
    const Keyframe<T>& k1 = keys_[i];
    const Keyframe<T>& k2 = keys_[i + 1];
    const float u = (time - k1.time) / (k2.time - k1.time);
    if (interpolation == CurveInterpolation::Linear) {
      if constexpr (std::is_same_v<T, Quaternion>) {
        return curve_detail::Slerp(k1.value, k2.value, u);
      } else if constexpr (std::is_same_v<T, Color>) {
        return Color::LerpUnclamped(k1.value, k2.value, u);
      } else {
        return k1.value + (k2.value - k1.value) * u;
      }
    }
    const Keyframe<T>& k0 = i > 0 ? keys_[i - 1] : k1;
    const Keyframe<T>& k3 = i + 2 < keys_.size() ? keys_[i + 2] : k2;
    using curve_detail::ToVec4;
    return curve_detail::FromVec4<T>(curve_detail::SmoothSegment(ToVec4(k0.value), ToVec4(k1.value),
                                                                 ToVec4(k2.value), ToVec4(k3.value), k0.time,
                                                                 k1.time, k2.time, k3.time, u));
  }

 private:
  // q and -q are one rotation; keeping neighbours on one side of the
  // hypersphere lets the smooth form blend components directly.
  void AlignHemispheres() {
    for (size_t i = 1; i < keys_.size(); ++i) {
      if (glm::dot(keys_[i - 1].value, keys_[i].value) < 0) keys_[i].value = -keys_[i].value;
    }
  }

  std::vector<Keyframe<T>> keys_;
};

}  // namespace engine
