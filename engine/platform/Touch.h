#pragma once
// One finger on the screen as the input state reports it for the current
// frame. Positions are screen pixels with the origin at the bottom-left.
#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};  // since the previous frame
  TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace engine
