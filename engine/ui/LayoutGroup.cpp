/*
 * Shared steps for the concrete groups, which collect the active children, measure the space
 * inside the padding and place every child by its top-left corner. Nothing is cached here, so each
 * call sees the current hierarchy.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* child : transform()->children()) {
    auto* rt = dynamic_cast<RectTransform*>(child);
    if (rt && child->gameObject()->activeInHierarchy()) out.push_back(rt);
  }
  return out;
}

Rect LayoutGroup::GroupRect() const { return RectTransform::LocalRectOf(transform()); }

Vector2 LayoutGroup::InnerSize(const Rect& group) const {
  return {group.width - padding.left - padding.right, group.height - padding.top - padding.bottom};
}

void LayoutGroup::PlaceChild(RectTransform* child, const Rect& group, Vector2 topLeft, Vector2 size) {
  const Vector2 pivot = child->pivot();
  // Turns a y-down corner into the pivot's y-up anchored position: corner (10, 20), size 100x40
  // and a centred pivot give (60, -40).
  child->Place(group, Vector2(0, 1), size, Vector2(topLeft.x + pivot.x * size.x, -(topLeft.y + (1 - pivot.y) * size.y)));
}

Vector2 LayoutGroup::PreferredSize(RectTransform* child, Vector2 current) {
  GameObject* go = child->gameObject();
  // A text outranks an image on the same object; disabled components and an image without a sprite
  // fall through.
  if (const Text* text = go->GetComponent<Text>(); text && text->enabled()) {
    return {text->preferredWidth(), text->preferredHeight()};
  }
  if (const Image* image = go->GetComponent<Image>(); image && image->enabled() && image->sprite()) {
    return image->sprite()->size();
  }
  return current;
}

}  // namespace engine
