#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

std::vector<Canvas*> Canvas::AllCanvases(bool includeInactive) {
  std::vector<Canvas*> all = World::Current().FindObjectsOfType<Canvas>(includeInactive);
  std::stable_sort(all.begin(), all.end(),
                   [](const Canvas* a, const Canvas* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  return all;
}

}  // namespace engine
