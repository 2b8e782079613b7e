#pragma once
// What plays a haptic pattern on one platform: the desktop backend logs it,
// the phone backends hand it to the OS's feedback generators. A backend only
// plays what it is asked; it never substitutes a plain vibration or a
// gamepad rumble for a pattern the device cannot render.
#include "engine/platform/HapticPattern.h"

namespace engine {

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Play(HapticPattern pattern) = 0;
};

}  // namespace engine
