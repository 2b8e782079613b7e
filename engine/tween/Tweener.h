#pragma once
// The handle a tween is built and steered through. It holds only the tween's
// id, so it may be kept and used at any time: once the tween has finished,
// been killed or lost its target, every call is a no-op and IsActive() is
// false. The setters return the handle for chaining; a fresh tween first moves
// on the frame after it was made, so settings given right away apply to its
// whole run.
#include <cstdint>
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/tween/Easing.h"

namespace engine {

template <typename T>
class Tweener {
 public:
  Tweener() = default;
  explicit Tweener(uint64_t id) : id_(id) {}

  uint64_t id() const { return id_; }
  bool IsActive() const;

  Tweener SetEase(Ease ease) const;
  // Seconds on the tween's own clock before it starts; the start value is
  // read when the delay has run out.
  Tweener SetDelay(float seconds) const;
  // Real time runs on whatever the time scale is, 0 included.
  Tweener SetRealTime(bool realTime = true) const;
  // Starts from this value instead of the property's value at the start.
  Tweener From(const T& value) const;
  // Called after every step with the value just written.
  Tweener OnUpdate(std::function<void(const T&)> fn) const;
  // Called once, after the step that reaches the end value.
  Tweener OnComplete(std::function<void()> fn) const;
  // Stops the tween where it is; no callback runs.
  void Kill() const;

 private:
  uint64_t id_ = 0;
};

extern template class Tweener<float>;
extern template class Tweener<Vector2>;
extern template class Tweener<Vector3>;
extern template class Tweener<Vector4>;
extern template class Tweener<Color>;
extern template class Tweener<int64_t>;

}  // namespace engine
