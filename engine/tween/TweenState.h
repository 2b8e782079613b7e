#pragma once
// One running tween as the tween system sees it: its clock, its target and
// its callbacks. The typed value and the property it drives live in
// ValueTween<T>; handles reach a state only through its id.
#include <cstdint>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"

namespace engine {

// What a tween writes on its target's transform; None for plain values.
enum class TweenProperty { None, Position, LocalPosition, LocalScale };

struct TweenState {
  virtual ~TweenState() = default;

  // Takes the start value (unless one was given) when the delay has run out.
  virtual void Begin() = 0;
  // Writes the value at eased progress `e` and runs the per-step callback.
  virtual void Apply(float e) = 0;

  // Targeted tweens die with their object, and with `guard` when one is set.
  bool Alive() const {
    return !dead && (!hasTarget || target.Get()) && (!hasGuard || guard.Get());
  }

  uint64_t id = 0;
  uint64_t startFrame = 0;  // the frame it was made in; it first moves on the next
  Ref<GameObject> target;
  Ref<Component> guard;
  bool hasTarget = false;
  bool hasGuard = false;

  TweenProperty property = TweenProperty::None;
  int axis = -1;  // 0..2 for single-axis moves and scales, else -1

  double duration = 0;
  double delay = 0;
  double elapsed = 0;  // seconds on the tween's clock, delay included
  Ease ease = Easing::kDefault;
  bool realTime = false;
  bool begun = false;
  bool dead = false;  // finished or killed; swept after the current pass

  std::function<void()> onComplete;
};

}  // namespace engine
