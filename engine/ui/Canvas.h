#pragma once
// A screen-space UI root. Canvases are listed in creation order; widgets are
// the objects below one.
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class Canvas : public Behaviour {
 public:
  int sortOrder = 0;

  // Canvases of the active scene and the survivors, in creation order.
  static std::vector<Canvas*> AllCanvases(bool includeInactive = false);
};

}  // namespace engine
