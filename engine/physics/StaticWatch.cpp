/*
 * Detects movement by recording the local pose and identity of a transform and its ancestors, then
 * comparing level by level. Take must run before Changed means anything.
 */
#include "engine/physics/StaticWatch.h"

namespace engine {

bool StaticWatch::Level::Matches(const Transform* t) const {
  return id == t->GetInstanceID() && position == t->localPosition() && rotation == t->localRotation() &&
         scale == t->localScale();
}

void StaticWatch::Take(const Transform* t) {
  far_.clear();
  depth_ = 0;
  for (; t; t = t->parent(), ++depth_) {
    const Level l{t->localPosition(), t->localRotation(), t->localScale(), t->GetInstanceID()};
    // The nearest kInline levels use the fixed array; deeper ones spill into the vector.
    if (depth_ < kInline) {
      near_[static_cast<size_t>(depth_)] = l;
    } else {
      far_.push_back(l);
    }
  }
}

bool StaticWatch::Changed(const Transform* t) const {
  int i = 0;
  for (; t; t = t->parent(), ++i) {
    if (i >= depth_) return true;
    const Level& l = i < kInline ? near_[static_cast<size_t>(i)] : far_[static_cast<size_t>(i - kInline)];
    if (!l.Matches(t)) return true;
  }
  // A shorter chain than recorded also counts as changed.
  return i != depth_;
}

}  // namespace engine
