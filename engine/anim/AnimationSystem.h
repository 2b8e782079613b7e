#pragma once
// The animation package: Animator (a state machine of transform clips driven
// by bool and trigger parameters, see AnimatorController, AnimationClip and
// AnimationCurve) and ParticleSystem (emitters and their particles).
//
// This subsystem is the package's frame step. It runs once a frame after
// Update and the timed routines, in the subsystem pass where tweens also run,
// and before LateUpdate: so LateUpdate code (a camera that follows a rig) sees
// this frame's pose, and the renderer draws this frame's particles. It first
// advances every enabled animator, then every live particle system, each list
// in the order its members became enabled; each member uses game time unless
// it asks for unscaled time.
#include <cstddef>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/core/RefList.h"

namespace engine {

class Animator;
class ParticleSystem;

class AnimationSystem : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::AnimationSystem;
  void OnAfterRoutines() override { Step(); }
  void Step();

  void Add(Animator* animator);
  void Remove(Animator* animator);
  void Add(ParticleSystem* system);
  void Remove(ParticleSystem* system);

  // Enabled members, in the order they became enabled.
  std::vector<ParticleSystem*> particleSystems() const;
  std::vector<Animator*> animators() const;
  // Live particles of every enabled system, leaving one out if asked.
  size_t LiveParticleCount(const ParticleSystem* except = nullptr) const;

 private:
  RefList<Animator> animators_;
  RefList<ParticleSystem> systems_;
};

}  // namespace engine
