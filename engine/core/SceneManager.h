#pragma once
// Scenes by name: each is registered with a builder that makes its objects.
// LoadScene takes effect at the end of the current frame.
#include <string>

#include "engine/core/World.h"

namespace engine {

class SceneManager {
 public:
  static void RegisterScene(const std::string& name, SceneBuilder builder) {
    World::Current().RegisterScene(name, std::move(builder));
  }
  static void LoadScene(const std::string& name) { World::Current().LoadScene(name); }
  static Scene& GetActiveScene() { return World::Current().activeScene(); }
};

template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  auto all = World::Current().FindObjectsOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return World::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
