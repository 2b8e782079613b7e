#include "game/framework/StoredVolume.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"

namespace game {

float StoredVolume::Get() const {
  const float raw = stored_.Get();
  if (raw >= 0.0f && raw <= 1.0f) return raw;
  const float used = std::isnan(raw) ? stored_.defaultValue : std::clamp(raw, 0.0f, 1.0f);
  if (!warned_) {
    warned_ = true;
    engine::Debug::LogWarning("Stored \"" + std::string(stored_.key) + "\" is " + std::to_string(raw) +
                              ", outside 0..1; using " + std::to_string(used));
  }
  return used;
}

void StoredVolume::Set(float value) const {
  // NaN passes the clamp; the store refuses it with a warning of its own.
  stored_.Set(std::clamp(value, 0.0f, 1.0f));
  warned_ = false;
}

}  // namespace game
