#pragma once
// Placing elements by hand, for the debug scenes only (RenderTest,
// UiShowcase); the game's screens come from their layout files.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace game {

class DebugUi {
 public:
  // An element anchored at one point of its parent, its pivot `position` from it.
  static engine::RectTransform* Box(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                                    engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size);
};

}  // namespace game
