#pragma once
// The haptic patterns a game can ask for. What each feels like (duration,
// sharpness, amplitude) is the platform's own.
#include <cstdint>

namespace engine {

enum class HapticPattern : int32_t {
  LightImpact,
  MediumImpact,
  HeavyImpact,
  SoftImpact,
  RigidImpact,
  Success,
  Failure,
};

// "light impact", "success", ... for logs.
const char* HapticPatternName(HapticPattern pattern);

}  // namespace engine
