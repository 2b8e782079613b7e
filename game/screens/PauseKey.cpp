/*
 * Remembers the frame of the last accepted press in a static shared by all callers, so a second
 * call within that frame returns false.
 */
#include "game/screens/PauseKey.h"

#include <cstdint>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"

namespace game {

bool PauseKey::Pressed() {
  static uint64_t takenOnFrame = UINT64_MAX;
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) &&
      !engine::Input::GetGamepadButtonDown(engine::GamepadButton::Start)) {
    return false;
  }
  const uint64_t frame = engine::Time::frameCount();
  if (frame == takenOnFrame) return false;
  takenOnFrame = frame;
  return true;
}

}  // namespace game
