#pragma once
// A volume setting kept in the store, 0 to 1. Writes clamp before storing.
// A stored value outside 0..1 (an edited store) is read clamped, with one
// warning naming the key; the stored value itself is left alone until the
// next write.
#include <string_view>

#include "engine/store/StoredValue.h"

namespace game {

class StoredVolume {
 public:
  StoredVolume(std::string_view key, float defaultValue) : stored_{key, defaultValue} {}

  float Get() const;
  // Clamps to 0..1 and stores.
  void Set(float value) const;

 private:
  engine::StoredValue<float> stored_;
  mutable bool warned_ = false;
};

}  // namespace game
