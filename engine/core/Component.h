#pragma once
// A Component is a piece of behaviour or data attached to a GameObject. The
// world calls the lifecycle hooks in a fixed order (see World.h); Behaviour
// adds the enabled switch, per-frame updates, timed routines and delayed calls.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;
  uint64_t GetInstanceID() const { return instanceId_; }

  template <typename T> T* GetComponent() const;

  // Behaviours may be switched off; plain components are always enabled.
  virtual bool IsEnabledForCallbacks() const { return true; }
  bool awakened() const { return awakened_; }
  bool destroyed() const { return destroyQueued_; }

 protected:
  Component() = default;

  // Lifecycle hooks, called by the world only.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  friend class GameObject;
  friend class World;
  friend class Behaviour;

  GameObject* gameObject_ = nullptr;
  uint64_t instanceId_ = 0;
  bool awakened_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not since
  bool destroyQueued_ = false;
};

}  // namespace engine

#include "engine/core/GameObject.h"
