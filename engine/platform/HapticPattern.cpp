/*
 * Maps haptic patterns to fixed strings for logs; the strings are literals, so callers need not
 * free them.
 */
#include "engine/platform/HapticPattern.h"

namespace engine {

const char* HapticPatternName(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::LightImpact: return "light impact";
    case HapticPattern::MediumImpact: return "medium impact";
    case HapticPattern::HeavyImpact: return "heavy impact";
    case HapticPattern::SoftImpact: return "soft impact";
    case HapticPattern::RigidImpact: return "rigid impact";
    case HapticPattern::Success: return "success";
    case HapticPattern::Failure: return "failure";
  }
  // Reached when an integer outside the enumerators was cast to the type.
  return "unknown pattern";
}

}  // namespace engine
