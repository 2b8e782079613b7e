/*
 * Lists or counts a scene's objects, passing over the null slots that freed objects leave in
 * objects_ until compaction.
 */
#include "engine/core/Scene.h"

namespace engine {

std::vector<GameObject*> Scene::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_) {
    if (o) out.push_back(o.get());
  }
  return out;
}

size_t Scene::objectCount() const {
  size_t n = 0;
  for (const auto& o : objects_) n += o ? 1 : 0;
  return n;
}

}  // namespace engine
