#pragma once
// A scene owns its game objects. The world keeps the active scene, the holder
// of objects that survive scene loads, and a hidden scene of prefab
// prototypes that finds and updates never see.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
  // Every object of the scene in creation order (freed ones skipped).
  std::vector<GameObject*> AllObjects() const;
  size_t objectCount() const;

 private:
  friend class World;
  friend class GameObject;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // null once freed, until compacted
  std::vector<GameObject*> roots_;
  bool needsCompaction_ = false;
};

}  // namespace engine
