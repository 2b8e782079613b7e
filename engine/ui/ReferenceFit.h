#pragma once
// Keeps room for a layout made at a reference size: when its parent has
// fewer than `minimumSize` units on either side (a portrait window, a
// squarer screen than the layout was made for), it shrinks itself uniformly
// so it holds at least that many of its own units each way, centred on the
// parent; where the parent is big enough it simply covers it. Its children
// keep their reference sizes and places and never crowd into each other; a
// touch lands where it is drawn, as the scale is part of the element's
// transform. Runs in the canvas pass, before its children are placed.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/ILayoutController.h"

namespace engine {

class ReferenceFit : public Behaviour, public ILayoutController {
 public:
  Vector2 minimumSize{1920, 1080};

  void SetLayout() override;
};

}  // namespace engine
