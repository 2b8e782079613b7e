#pragma once
// A Behaviour is a component with an enabled switch and the per-frame hooks.
// Start runs once at the start of the frame step after the behaviour first
// became active and enabled; Update, FixedUpdate and LateUpdate only run for
// started, active and enabled behaviours. Timed routines stop when the object
// is deactivated or destroyed; delayed calls (Invoke) survive deactivation and
// die with the object.
#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/BehaviourHook.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void enabled(bool value);
  bool isActiveAndEnabled() const;
  bool IsEnabledForCallbacks() const override { return enabled_; }
  bool started() const { return started_; }

  // Runs the routine at once up to its first wait. On an inactive object it
  // does not start (one log line) and the returned handle is empty.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  // Calls fn after `seconds` of game time, unless the object is freed first.
  void Invoke(std::function<void()> fn, float seconds);
  void CancelInvoke();

 protected:
  virtual void Start() {}
  // A hook left as it is here tells the world so when first called, and the
  // world stops calling it for this behaviour (most behaviours use one hook
  // or none, and walking them all each frame costs more than the calls).
  virtual void Update() { unusedHooks_ |= HookBit(BehaviourHook::Update); }
  virtual void FixedUpdate() { unusedHooks_ |= HookBit(BehaviourHook::FixedUpdate); }
  virtual void LateUpdate() { unusedHooks_ |= HookBit(BehaviourHook::LateUpdate); }

 private:
  friend class World;
  friend class GameObject;
  bool enabled_ = true;
  bool started_ = false;
  bool startQueued_ = false;
  bool inUpdateList_ = false;
  uint8_t unusedHooks_ = 0;
  size_t updateIndex_ = 0;
  std::array<size_t, kBehaviourHookCount> hookIndex_{};  // place in each hook's list
};

}  // namespace engine
