#pragma once
// What the per-frame check of one static collider needs, kept in a dense
// array apart from the collider records: its transform and the local values
// of every transform up its chain when it was last synced. Comparing those
// is far cheaper than working out world matrices for every static each
// frame. Internal to the physics package.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class StaticWatch {
 public:
  int slot = -1;  // the collider record it watches
  Ref<Transform> transform;

  void Take(const Transform* t);
  bool Changed(const Transform* t) const;

 private:
  struct Level {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    uint64_t id;
    bool Matches(const Transform* t) const;
  };
  static constexpr int kInline = 4;

  std::array<Level, kInline> near_{};
  std::vector<Level> far_;  // levels beyond the inline ones (deep hierarchies)
  int depth_ = 0;
};

}  // namespace engine
