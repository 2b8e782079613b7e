/*
 * Stores the capsule's dimensions and passes each real change on through ShapeChanged; setting an
 * equal value returns early.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::radius(float value) {
  if (radius_ == value) return;
  radius_ = value;
  ShapeChanged();
}

void CapsuleCollider::height(float value) {
  if (height_ == value) return;
  height_ = value;
  ShapeChanged();
}

void CapsuleCollider::direction(int axis) {
  // Clamped before the comparison, so axis 5 on a capsule already at 2 refreshes nothing.
  axis = std::clamp(axis, 0, 2);
  if (direction_ == axis) return;
  direction_ = axis;
  ShapeChanged();
}

}  // namespace engine
