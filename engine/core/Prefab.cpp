/*
 * Keeps the prefab catalogue and turns prefabs into object trees. Both Instantiate overloads and
 * Prototype run the builder between BeginConstruction and EndConstruction on the current World,
 * and reach EndConstruction even when the build returns null. Prototype also caches its result in
 * the World, so later calls there reuse one tree.
 */
#include "engine/core/Prefab.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {
namespace {
std::map<std::string, Prefab>& Catalogue() {
  // Made on first use, so prefabs can be registered during static initialisation. Map entries
  // don't move, so pointers from Find survive later registrations.
  static std::map<std::string, Prefab> catalogue;
  return catalogue;
}
}  // namespace

Prefab::Prefab(std::string name, PrefabBuilder builder)
    : name_(std::move(name)), builder_(builder ? std::make_shared<const PrefabBuilder>(std::move(builder)) : nullptr) {}

void Prefab::Register(const Prefab& prefab) { Catalogue()[prefab.name()] = prefab; }

const Prefab* Prefab::Find(const std::string& name) {
  auto it = Catalogue().find(name);
  return it == Catalogue().end() ? nullptr : &it->second;
}

GameObject* Prefab::Build() const {
  if (!builder_) {
    Debug::LogError("Instantiate of an empty prefab '" + name_ + "'");
    return nullptr;
  }
  GameObject* root = (*builder_)();
  if (!root) Debug::LogError("Prefab '" + name_ + "' built nothing");
  return root;
}

GameObject* Prefab::Prototype() const {
  World& world = World::Current();
  // Copies of a prefab share one builder and so one key; a different live builder under the same
  // name gets its own.
  const std::string key = name_ + "#" + std::to_string(reinterpret_cast<uintptr_t>(builder_.get()));
  if (GameObject* cached = world.CachedPrototype(key)) return cached;
  world.BeginConstruction(&world.prototypeScene());
  GameObject* root = Build();
  if (root) root->SetActive(false);  // inactive before the batch closes: nothing wakes
  world.EndConstruction();
  if (root) world.CachePrototype(key, root);
  return root;
}

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  World& world = World::Current();
  world.BeginConstruction(parent ? parent->gameObject()->scene() : nullptr);
  GameObject* root = prefab.Build();
  if (root) {
    // Parented before posing: the pose is a world one, and attaching afterwards with false would
    // let the parent's transform shift it.
    if (parent) root->transform()->SetParent(parent, false);
    root->transform()->SetPositionAndRotation(position, rotation);
  }
  world.EndConstruction();
  return root;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  World& world = World::Current();
  world.BeginConstruction(parent ? parent->gameObject()->scene() : nullptr);
  GameObject* root = prefab.Build();
  if (root && parent) root->transform()->SetParent(parent, false);
  world.EndConstruction();
  return root;
}

}  // namespace engine
