/*
 * Converts the screen's safe area from pixels to fractions of the parent's screen rectangle and
 * uses them as anchors.
 */
#include "engine/ui/SafeArea.h"

#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeArea::SetLayout() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt || !rt->parent()) return;
  const Rect parent = RectTransform::ScreenRectOf(rt->parent());
  if (!(parent.width > 0) || !(parent.height > 0)) return;
  const Screen::Area safe = Screen::safeArea();
  // With a parent at x 0 and 1000 wide, a safe area from 50 to 950 gives 0.05 and 0.95.
  const Vector2 lo((static_cast<float>(safe.x) - parent.x) / parent.width,
                   (static_cast<float>(safe.y) - parent.y) / parent.height);
  const Vector2 hi((static_cast<float>(safe.x + safe.width) - parent.x) / parent.width,
                   (static_cast<float>(safe.y + safe.height) - parent.y) / parent.height);
  rt->anchorMin(lo);
  rt->anchorMax(hi);
  rt->offsetMin({0, 0});
  rt->offsetMax({0, 0});
}

}  // namespace engine
