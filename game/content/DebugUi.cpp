/*
 * Creates a game object with a RectTransform and sets both its anchors to the same point, so that
 * sizeDelta is the element's own size and does not stretch with the parent.
 */
#include "game/content/DebugUi.h"

#include "engine/core/GameObject.h"

namespace game {

engine::RectTransform* DebugUi::Box(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                                    engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size) {
  auto* rt = static_cast<engine::RectTransform*>(
      engine::GameObject::CreateWith<engine::RectTransform>(name, parent)->transform());
  rt->anchorMin(anchor);
  rt->anchorMax(anchor);
  rt->pivot(pivot);
  rt->anchoredPosition(position);
  rt->sizeDelta(size);
  return rt;
}

}  // namespace game
