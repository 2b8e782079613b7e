#pragma once
// Templates are prefabs: a name and a builder function that makes an object
// tree. Instantiate runs the builder inside a construction batch, so the
// tree's own references are set before any of its callbacks run. A prefab's
// prototype is one build kept inactive and never started, for inspecting the
// template (where its markers are) without running it.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

using PrefabBuilder = std::function<GameObject*()>;

class Prefab {
 public:
  Prefab() = default;
  Prefab(std::string name, PrefabBuilder builder);

  const std::string& name() const { return name_; }
  bool valid() const { return builder_ != nullptr; }
  explicit operator bool() const { return valid(); }

  GameObject* Prototype() const;

  // Process-wide catalogue of prefabs by name, filled at start-up.
  static void Register(const Prefab& prefab);
  static const Prefab* Find(const std::string& name);

 private:
  friend GameObject* Instantiate(const Prefab&, const Vector3&, const Quaternion&, Transform*);
  friend GameObject* Instantiate(const Prefab&, Transform*);
  GameObject* Build() const;

  std::string name_;
  std::shared_ptr<const PrefabBuilder> builder_;
};

// At a world pose, optionally under a parent.
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// At the template's own pose, local to the parent.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

}  // namespace engine
