/*
 * Holds the screen size and safe-area insets behind static calls. Readers fall back to defaults
 * when there is no world or it has no Screen, while setters check their values first and then
 * write to the current world's Screen, so a refused call leaves the old state in place.
 */
#include "engine/platform/Screen.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {
namespace {
const Screen* Current() {
  World* w = World::CurrentOrNull();
  return w ? w->GetSubsystem<Screen>() : nullptr;
}
}  // namespace

int Screen::width() {
  const Screen* s = Current();
  return s ? s->width_ : kDefaultWidth;
}

int Screen::height() {
  const Screen* s = Current();
  return s ? s->height_ : kDefaultHeight;
}

void Screen::SetResolution(int width, int height) {
  if (width < 1 || height < 1) {
    Debug::LogError("Screen::SetResolution(" + std::to_string(width) + ", " + std::to_string(height) +
                    "): the size must be at least 1x1; kept " + std::to_string(Screen::width()) + "x" +
                    std::to_string(Screen::height()));
    return;
  }
  Screen& s = World::Current().Subsystem<Screen>();
  s.width_ = width;
  s.height_ = height;
}

Screen::Insets Screen::safeAreaInsets() {
  const Screen* s = Current();
  return s ? s->insets_ : Insets{};
}

void Screen::SetSafeAreaInsets(const Insets& insets) {
  if (insets.left < 0 || insets.top < 0 || insets.right < 0 || insets.bottom < 0) {
    Debug::LogError("Screen::SetSafeAreaInsets: insets must be 0 or more, got " + std::to_string(insets.left) + "," +
                    std::to_string(insets.top) + "," + std::to_string(insets.right) + "," +
                    std::to_string(insets.bottom));
    return;
  }
  World::Current().Subsystem<Screen>().insets_ = insets;
}

// Measures y from the bottom edge: a height of 1080 with top 100 and bottom 40 gives y 40 and
// height 940.
Screen::Area Screen::safeArea() {
  const int w = width(), h = height();
  const Insets in = safeAreaInsets();
  Area a;
  // Insets that meet or cross keep an empty area between them.
  a.x = std::min(in.left, w);
  a.width = std::max(0, w - in.left - in.right);
  // Shares the width in proportion to the two insets. With width 100, left 80 and right 40 nothing
  // is left, and x becomes 80 * 100 / 120 = 66 in whole pixels.
  if (a.width == 0) a.x = std::clamp(in.left * w / std::max(1, in.left + in.right), 0, w);
  a.y = std::min(in.bottom, h);
  a.height = std::max(0, h - in.top - in.bottom);
  if (a.height == 0) a.y = std::clamp(in.bottom * h / std::max(1, in.top + in.bottom), 0, h);
  return a;
}

}  // namespace engine
