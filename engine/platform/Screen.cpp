#include "engine/platform/Screen.h"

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

}  // namespace engine
