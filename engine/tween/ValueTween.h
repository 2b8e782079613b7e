#pragma once
// A tween of one value type: float, Vector2, Vector3, Vector4, Color or the
// integer of a counter. It interpolates from its start to its end value and writes the
// result to its transform property, its sink and its per-step callback.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenState.h"

namespace engine {

template <typename T>
struct ValueTween : TweenState {
  void Begin() override {
    if (!fromSet && property != TweenProperty::None) from = Read();
  }

  void Apply(float e) override {
    value = Mix(from, to, e);
    if (property != TweenProperty::None) Write(value);
    if (sink) sink(value);
    if (onUpdate) onUpdate(value);
  }

  T from{};
  T to{};
  T value{};
  bool fromSet = false;
  std::function<void(const T&)> sink;  // the counter's text writer
  std::function<void(const T&)> onUpdate;

 private:
  // Written as a weighted sum so e = 0 and e = 1 give the ends bit for bit.
  static T Mix(const T& a, const T& b, float e) {
    if constexpr (std::is_same_v<T, int64_t>) {
      if (e <= 0) return a;
      if (e >= 1) return b;
      const double v = std::round(static_cast<double>(a) * (1.0 - e) + static_cast<double>(b) * e);
      // Back and elastic curves overshoot; keep the conversion defined.
      constexpr double lo = static_cast<double>(std::numeric_limits<int64_t>::min());
      constexpr double hi = static_cast<double>(std::numeric_limits<int64_t>::max());
      if (v <= lo) return std::numeric_limits<int64_t>::min();
      if (v >= hi) return std::numeric_limits<int64_t>::max();
      return static_cast<int64_t>(v);
    } else {
      return a * (1.0f - e) + b * e;
    }
  }

  Vector3 ReadVector() const {
    Transform* t = target->transform();
    switch (property) {
      case TweenProperty::Position: return t->position();
      case TweenProperty::LocalPosition: return t->localPosition();
      case TweenProperty::LocalScale: return t->localScale();
      case TweenProperty::None: break;
    }
    return Vector3(0);
  }

  void WriteVector(const Vector3& v) const {
    Transform* t = target->transform();
    switch (property) {
      case TweenProperty::Position: t->position(v); break;
      case TweenProperty::LocalPosition: t->localPosition(v); break;
      case TweenProperty::LocalScale: t->localScale(v); break;
      case TweenProperty::None: break;
    }
  }

  T Read() const {
    if constexpr (std::is_same_v<T, Vector3>) {
      return ReadVector();
    } else if constexpr (std::is_same_v<T, float>) {
      return ReadVector()[axis];
    } else {
      return T{};
    }
  }

  // A single-axis tween reads the other two axes afresh on every step, so
  // whatever else moves the object along them keeps its effect.
  void Write(const T& v) const {
    if constexpr (std::is_same_v<T, Vector3>) {
      WriteVector(v);
    } else if constexpr (std::is_same_v<T, float>) {
      Vector3 current = ReadVector();
      current[axis] = v;
      WriteVector(current);
    }
  }
};

}  // namespace engine
