/*
 * Keeps the lists of enabled animators and particle systems, steps them, and hands the particle
 * systems to the renderer. Members register themselves, and Step passes each one scaled or
 * unscaled time. For drawing, a plain function given to the render pipeline finds the subsystem
 * through the current world and appends to the camera frame.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/render/CameraFrame.h"
#include "engine/render/RenderPipeline.h"

namespace engine {
namespace {

void GatherParticles(CameraFrame& out) {
  const AnimationSystem* anim = World::Current().GetSubsystem<AnimationSystem>();
  if (!anim) return;
  for (const ParticleSystem* ps : anim->particleSystems()) {
    // Systems without particles are left out, so the frame lists only those with something to
    // draw.
    if (ps->particleCount() == 0) continue;
    out.particles.push_back(ps);
    out.particleCount += ps->particleCount();
  }
}

}  // namespace

void AnimationSystem::Add(Animator* animator) { animators_.Add(animator); }
void AnimationSystem::Remove(Animator* animator) { animators_.Remove(animator); }
void AnimationSystem::Add(ParticleSystem* system) {
  systems_.Add(system);
  // Given again with each system that joins; Remove leaves it in place, and with no systems left
  // it adds nothing.
  World::Current().Subsystem<RenderPipeline>().particleGatherer(&GatherParticles);
}
void AnimationSystem::Remove(ParticleSystem* system) { systems_.Remove(system); }
std::vector<ParticleSystem*> AnimationSystem::particleSystems() const { return systems_.Live(); }
std::vector<Animator*> AnimationSystem::animators() const { return animators_.Live(); }

size_t AnimationSystem::LiveParticleCount(const ParticleSystem* except) const {
  size_t total = 0;
  systems_.ForEach([&](const ParticleSystem* s) {
    if (s != except) total += s->particles().size();
  });
  return total;
}

void AnimationSystem::Step() {
  const TimeState& clock = World::Current().time();
  const float scaled = static_cast<float>(clock.deltaTime);
  const float unscaled = static_cast<float>(clock.unscaledDeltaTime);
  // Members only join or leave in their own enable callbacks, which nothing
  // here runs.
  animators_.ForEach([&](Animator* a) {
    a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
  });
  systems_.ForEach([&](ParticleSystem* s) { s->Simulate(s->useUnscaledTime ? unscaled : scaled); });
}

}  // namespace engine
