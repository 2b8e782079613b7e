#pragma once
// A Behaviour is a component with an enabled switch and the per-frame hooks.
// Start runs once at the start of the frame step after the behaviour first
// became active and enabled; Update, FixedUpdate and LateUpdate only run for
// started, active and enabled behaviours. Timed routines stop when the object
// is deactivated or destroyed; delayed calls (Invoke) survive deactivation and
// die with the object.
#include <functional>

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
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}

 private:
  friend class World;
  friend class GameObject;
  bool enabled_ = true;
  bool started_ = false;
  bool startQueued_ = false;
  bool inUpdateList_ = false;
  size_t updateIndex_ = 0;
};

}  // namespace engine
