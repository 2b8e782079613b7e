#pragma once
// Fits its RectTransform to the screen's safe area (Screen::safeArea: the
// screen less a phone's notch, camera hole, rounded corners and system
// bars), so the bars and buttons anchored inside it stay where a finger and
// an eye can reach them while backgrounds under other elements still fill
// the screen. In the canvas pass, before its children are placed, it sets
// its anchors to the safe area as fractions of its parent's rectangle on
// the screen, with no offsets; it follows rotations, resizes and inset
// changes from the next pass. Put it on a child of a canvas (or of anything
// covering the screen).
#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutController.h"

namespace engine {

class SafeArea : public Behaviour, public ILayoutController {
 public:
  void SetLayout() override;
};

}  // namespace engine
