#pragma once
// What the event system knows about one pointer (a finger or the mouse) and
// hands to the handlers it calls. Positions are screen pixels, origin at the
// bottom-left.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

struct PointerEventData {
  int pointerId = 0;
  Vector2 position{0, 0};
  Vector2 delta{0, 0};  // since the previous frame
  Vector2 pressPosition{0, 0};
  Ref<GameObject> pointerCurrentRaycast;  // topmost target under the pointer at the press or release
  Ref<GameObject> rawPointerPress;        // the target hit at the press
  Ref<GameObject> pointerPress;           // the object that took the press (null once a drag takes over)
  Ref<GameObject> pointerDrag;            // the object that gets drag events
  bool dragging = false;
  bool eligibleForClick = false;
  // A handler may clear this in OnInitializePotentialDrag to drag at once.
  bool useDragThreshold = true;
};

}  // namespace engine
