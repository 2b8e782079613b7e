#pragma once
// The base of the layout groups: they place the active children of their
// object inside its rectangle less the padding, packed towards childAlignment.
// Positions are in the canvas's units. A placed child is anchored to the
// group's top-left corner. The canvas pass runs them before drawing and
// before pointers are routed; children made this frame are placed too.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Behaviour, public ILayoutController {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

 protected:
  // Active children with a rect transform, in sibling order.
  std::vector<RectTransform*> LayoutChildren() const;
  // The group's own rectangle, and its size less the padding.
  Rect GroupRect() const;
  Vector2 InnerSize(const Rect& group) const;
  // Places a child's rectangle at (x, y) from the group's top-left corner,
  // y downwards, with the given size.
  static void PlaceChild(RectTransform* child, const Rect& group, Vector2 topLeft, Vector2 size);
  // A child's own wish for its size: a text's measured size, an image's
  // sprite, else `current`.
  static Vector2 PreferredSize(RectTransform* child, Vector2 current);
};

}  // namespace engine
