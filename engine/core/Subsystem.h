#pragma once
// A Subsystem is an engine package (input, physics, tweens, audio, renderer)
// plugged into the world's frame step at fixed points. The world owns its
// subsystems and calls them in the order FrameOrder declares: each names its
// place with `static constexpr FrameOrder kFrameOrder`.
#include "engine/core/FrameOrder.h"

namespace engine {

class Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::Unordered;
  virtual ~Subsystem() = default;
  virtual void OnInput() {}                  // before Start, once a frame
  virtual void OnFixedStep(float /*dt*/) {}  // after every FixedUpdate pass
  virtual void OnAfterRoutines() {}          // after timed routines: tweens
  virtual void OnRender() {}                 // after LateUpdate
  virtual void OnEndOfFrame() {}             // after end-of-frame routines
  virtual void OnQualityChanged(int /*level*/, bool /*applyExpensiveChanges*/) {}
};

}  // namespace engine
