/*
 * Passes a behaviour's enabled changes, coroutines and delayed calls to the current world, with
 * the behaviour itself as the owner key. Starting a routine and scheduling a call both use the
 * world's RoutineClock.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/World.h"

namespace engine {

void Behaviour::enabled(bool value) {
  // Setting the same value again must not notify the world a second time.
  if (enabled_ == value) return;
  enabled_ = value;
  World::Current().BehaviourEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  World& w = World::Current();
  return w.routines().Start(this, std::move(routine), w.RoutineClock());
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
  // Skips the empty handle that StartCoroutine returns for an inactive object.
  if (handle) World::Current().routines().Stop(handle.id);
}

void Behaviour::StopAllCoroutines() { World::Current().routines().StopAll(this); }

void Behaviour::Invoke(std::function<void()> fn, float seconds) {
  World& w = World::Current();
  w.routines().Invoke(this, std::move(fn), seconds, w.RoutineClock());
}

void Behaviour::CancelInvoke() { World::Current().routines().CancelInvoke(this); }

}  // namespace engine
