#pragma once
// The world's running tweens, stepped once a frame after the timed routines.
// Tweens step in the order they were started, so of two tweens writing the
// same property the later one wins. Kills and completions inside a pass only
// mark a tween dead; the list is swept when the pass is over.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/tween/TweenState.h"

namespace engine {

class GameObject;

class TweenSystem : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::TweenSystem;
  // The current world's tween system, made on first use.
  static TweenSystem& Current();

  // Takes the tween, gives it its id and returns it.
  TweenState& Add(std::unique_ptr<TweenState> tween);
  // A tween that is still running (its delay counts), else null.
  TweenState* Find(uint64_t id) const;

  bool Kill(uint64_t id);
  int Kill(const GameObject* target);
  void KillAll();
  bool IsTweening(const GameObject* target) const;
  size_t ActiveCount() const;

  // Advances every tween by the frame's game or real time.
  void Step(double gameDelta, double realDelta, uint64_t frame);
  void OnAfterRoutines() override;

 private:
  void Sweep();

  std::vector<std::unique_ptr<TweenState>> tweens_;  // ascending ids
  uint64_t nextId_ = 1;
  bool stepping_ = false;
  bool sweepPending_ = false;  // some tween died since the last sweep
};

}  // namespace engine
