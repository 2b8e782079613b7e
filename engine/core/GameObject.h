#pragma once
// A named, tagged node of a scene: it owns its components (a Transform first)
// and is active when it and all its parents are active. Creation, activation
// and destruction callbacks of its components are run by the World.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;
class Scene;
class World;

class GameObject : public Object {
 public:
  // A new object in the scene being built, else the active scene; active, at
  // the origin, under `parent` if one is given.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // The same with a specialised transform (the UI's rect transform).
  template <typename TTransform>
  static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void name(std::string value) { name_ = std::move(value); }
  const std::string& tag() const { return tag_; }
  void tag(std::string value) { tag_ = std::move(value); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void layer(int value) { layer_ = value; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  bool destroyQueued() const { return destroyQueued_; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
  }

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Active objects only. `nameOrPath` may be "Parent/Child".
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class World;
  friend class Transform;
  GameObject(std::string name, std::unique_ptr<Transform> transform);
  static GameObject* CreateInternal(std::string name, std::unique_ptr<Transform> transform,
                                    Transform* parent);
  void AttachComponent(std::unique_ptr<Component> component);
  void ParentActivityChanged(bool wasActiveInHierarchy);
  void CollectSubtree(std::vector<GameObject*>& out, bool includeInactive) const;
  void CollectAncestors(std::vector<GameObject*>& out) const;  // self first

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
  bool inBatch_ = false;
  size_t sceneIndex_ = 0;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

// Destruction takes effect at the end of the frame; Refs read null after it.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Moves the object's whole tree to the holder scene that survives scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine

#include "engine/core/Transform.h"

namespace engine {

template <typename T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }

template <typename TTransform>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
  static_assert(std::is_base_of_v<Transform, TTransform>);
  return CreateInternal(std::move(name), std::make_unique<TTransform>(), parent);
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<GameObject*> tree;
  CollectSubtree(tree, includeInactive);
  for (GameObject* go : tree) {
    if (T* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<GameObject*> tree;
  CollectSubtree(tree, includeInactive);
  std::vector<T*> out;
  for (GameObject* go : tree) {
    for (T* t : go->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  std::vector<GameObject*> chain;
  CollectAncestors(chain);
  for (GameObject* go : chain) {
    if (T* found = go->GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace engine
