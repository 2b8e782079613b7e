/*
 * Stores a box's new size and reports a shape change, ignoring an equal value.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::size(const Vector3& value) {
  if (size_ == value) return;
  size_ = value;
  ShapeChanged();
}

}  // namespace engine
