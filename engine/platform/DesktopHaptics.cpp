/*
 * Appends each pattern to a growing list, then logs its readable name.
 */
#include "engine/platform/DesktopHaptics.h"

#include <string>

#include "engine/core/Debug.h"

namespace engine {

void DesktopHaptics::Play(HapticPattern pattern) {
  played_.push_back(pattern);
  Debug::LogDebug(std::string("Haptics: ") + HapticPatternName(pattern));
}

}  // namespace engine
