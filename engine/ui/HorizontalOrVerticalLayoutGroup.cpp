/*
 * Lays children out in two passes: the first settles a size for each child, the second walks the
 * main axis and places them, since alignment needs the total length first. Rows and columns share
 * the code by indexing vectors, 0 for x and 1 for y.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::LayoutAlong(bool vertical) {
  std::vector<RectTransform*> children = LayoutChildren();
  if (children.empty()) return;
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  const int main = vertical ? 1 : 0;
  const int cross = 1 - main;
  const Rect group = GroupRect();
  const Vector2 inner = InnerSize(group);
  const bool control[2] = {childControlWidth, childControlHeight};
  const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
  const auto n = static_cast<float>(children.size());

  std::vector<Vector2> sizes;
  for (RectTransform* child : children) {
    const Vector2 own = child->RectIn(group).size();
    const Vector2 preferred = (control[0] || control[1]) ? PreferredSize(child, own) : own;
    Vector2 size = own;
    for (int axis = 0; axis < 2; ++axis) {
      if (!control[axis]) continue;
      if (!expand[axis]) {
        size[axis] = preferred[axis];
      } else if (axis == main) {
        // Three children in 320 units with spacing 10 get (320 - 20) / 3 = 100 each; the floor at
        // zero covers gaps wider than the room.
        size[axis] = std::max(0.0f, (inner[main] - spacing * (n - 1)) / n);
      } else {
        size[axis] = std::max(0.0f, inner[cross]);
      }
    }
    sizes.push_back(size);
  }

  float used = spacing * (n - 1);
  for (const Vector2& s : sizes) used += s[main];
  // Room left over: spread between the children, or the whole row aligned.
  const float spare = inner[main] - used;
  // With 320 units, three children of 80 and spacing 10, 60 is spare and each slot grows by 20; at
  // alignment 0.5 a child sits 10 into its slot.
  const float slotExtra = expand[main] && !control[main] && spare > 0 ? spare / n : 0;
  const float alignMain = vertical ? VerticalFraction(childAlignment) : HorizontalFraction(childAlignment);
  const float alignCross = vertical ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment);
  const Vector2 start(padding.left, padding.top);
  // Spare is negative on overflow, so a centred row sticks out equally at both ends.
  float along = start[main] + (slotExtra > 0 ? 0 : spare * alignMain);

  for (size_t i = 0; i < children.size(); ++i) {
    const Vector2 size = sizes[i];
    Vector2 topLeft;
    topLeft[main] = along + slotExtra * alignMain;
    topLeft[cross] = start[cross] + (inner[cross] - size[cross]) * alignCross;
    PlaceChild(children[i], group, topLeft, size);
    along += size[main] + slotExtra + spacing;
  }
}

}  // namespace engine
