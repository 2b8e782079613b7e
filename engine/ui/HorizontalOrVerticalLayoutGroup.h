#pragma once
// Children in a row (horizontal) or a column (vertical), `spacing` apart.
// Without size control a child keeps its size; with it, a child takes its
// preferred size, or with force-expand an equal share of the room. Force
// expand without size control spreads the children over the room instead.
// Along the row the children pack per childAlignment; across it each child
// aligns on its own.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  bool reverseArrangement = false;

 protected:
  void LayoutAlong(bool vertical);
};

}  // namespace engine
