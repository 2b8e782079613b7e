/*
 * Builds objects, hands them to the current World and answers searches over the object tree.
 * Creation runs through CreateInternal, which registers the object with the World before linking
 * it under its parent or among the scene's roots. Activity changes are worked out here from the
 * object's own flag and its parent's state, then passed to World::ActivityChanged to act on. The
 * searches go through the World's list of active objects, so which match comes first depends on
 * that list's order.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform) : name_(std::move(name)) {
  transform_ = transform.get();
  transform->gameObject_ = this;
  components_.push_back(std::move(transform));
}

// Popping from the back makes the transform, which the constructor put in first, the last to go.
GameObject::~GameObject() {
  // Components first, while the object they point at still exists.
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return CreateInternal(std::move(name), std::make_unique<Transform>(), parent);
}

GameObject* GameObject::CreateInternal(std::string name, std::unique_ptr<Transform> transform,
                                       Transform* parent) {
  World& world = World::Current();
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name), std::move(transform)));
  GameObject* go = owned.get();
  go->transform_->instanceId_ = world.NextInstanceId();
  // A child joins its parent's scene, whatever scene is being built.
  Scene* scene = parent ? parent->gameObject()->scene_ : &world.creationScene();
  // Ownership passes to the World here; the rest of the method works through the raw pointer taken
  // above.
  world.RegisterObject(go, std::move(owned), scene);
  // A fresh object holds only its transform: nothing to call back yet.
  if (parent) {
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
    // Under an inactive parent the new object starts inactive in the hierarchy while its own
    // activeSelf_ stays true.
    go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
  } else {
    scene->roots_.push_back(go);
    go->activeInHierarchy_ = true;
  }
  return go;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  // Called last, so that the back pointer and the list entry are in place when the World learns of
  // the component.
  World::Current().ComponentAdded(this, raw);
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  const Transform* parent = transform_->parent();
  const bool parentActive = parent ? parent->gameObject()->activeInHierarchy_ : true;
  // Under an inactive parent, SetActive(true) changes only activeSelf_: now is false, as
  // activeInHierarchy_ already was, so the World isn't told.
  const bool now = value && parentActive;
  if (now != activeInHierarchy_) World::Current().ActivityChanged(this, now);
}

void GameObject::ParentActivityChanged(bool /*wasActiveInHierarchy*/) {
  const Transform* parent = transform_->parent();
  const bool parentActive = parent ? parent->gameObject()->activeInHierarchy_ : true;
  // Reads the parent's current state, so that must be updated first. An object switched off itself
  // stays inactive when its parent wakes.
  const bool now = activeSelf_ && parentActive;
  if (now != activeInHierarchy_) World::Current().ActivityChanged(this, now);
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out, bool includeInactive) const {
  // An inactive object ends the walk for its whole branch, since nothing below it can be active.
  if (!includeInactive && !activeInHierarchy_) return;
  out.push_back(const_cast<GameObject*>(this));
  for (Transform* child : transform_->children()) child->gameObject()->CollectSubtree(out, includeInactive);
}

void GameObject::CollectAncestors(std::vector<GameObject*>& out) const {
  for (Transform* t = transform_; t; t = t->parent()) out.push_back(t->gameObject());
}

namespace {
// For "Arm/Hand", an object named Hand matches if its direct parent is Arm, however deep Arm sits;
// "/Arm/Hand" also needs Arm to have no parent.
bool PathMatches(const GameObject* go, std::string_view path) {
  // Compares the path's segments with the object's name and its ancestors'.
  const Transform* t = go->transform();
  while (true) {
    const size_t slash = path.rfind('/');
    const std::string_view tail = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!t || t->gameObject()->name() != tail) return false;
    if (slash == std::string_view::npos) return true;
    path = path.substr(0, slash);
    t = t->parent();
    if (path.empty()) return t == nullptr;  // a leading '/' anchors at the root
  }
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  for (GameObject* go : World::Current().AllObjects(false)) {
    if (PathMatches(go, nameOrPath)) return go;
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (GameObject* go : World::Current().AllObjects(false)) {
    if (go->tag_ == tag) return go;
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : World::Current().AllObjects(false)) {
    if (go->tag_ == tag) out.push_back(go);
  }
  return out;
}

void Destroy(GameObject* object) { World::Current().Destroy(object); }
void Destroy(Component* component) { World::Current().Destroy(component); }
void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }

}  // namespace engine
