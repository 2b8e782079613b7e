#pragma once
// What the per-frame check of one static collider needs, kept in a dense
// array apart from the collider records: its transform and the pose version
// it had when it was last synced. Comparing one number per static is far
// cheaper than working out world matrices for every static each frame.
// Internal to the physics package.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class StaticWatch {
 public:
  int slot = -1;  // the collider record it watches
  Ref<Transform> transform;

  // Reads the pose, so that any later change moves the version on.
  void Take(const Transform* t) {
    (void)t->localToWorldMatrix();
    version_ = t->poseVersion();
  }
  bool Changed(const Transform* t) const { return t->poseVersion() != version_; }

 private:
  uint64_t version_ = 0;
};

}  // namespace engine
