/*
 * Turns the parent's size and minimumSize into one uniform scale, and sets a matching size on its
 * own RectTransform.
 */
#include "engine/ui/ReferenceFit.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void ReferenceFit::SetLayout() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt || !rt->parent()) return;
  const Vector2 room = RectTransform::LocalRectOf(rt->parent()).size();
  if (!(room.x > 0) || !(room.y > 0)) return;
  float scale = 1;
  if (minimumSize.x > 0) scale = std::min(scale, room.x / minimumSize.x);
  if (minimumSize.y > 0) scale = std::min(scale, room.y / minimumSize.y);
  if (!std::isfinite(scale) || !(scale > 0)) return;
  rt->anchorMin({0.5f, 0.5f});
  rt->anchorMax({0.5f, 0.5f});
  rt->pivot({0.5f, 0.5f});
  rt->anchoredPosition({0, 0});
  // Dividing by the scale makes the scaled box cover the parent: at the default minimum, room of
  // 960x1080 gives scale 0.5 and size 1920x2160.
  rt->sizeDelta(room / scale);
  rt->localScale({scale, scale, 1});
}

}  // namespace engine
