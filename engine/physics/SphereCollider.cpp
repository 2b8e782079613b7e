/*
 * Stores a new radius and reports the shape change, skipping equal values.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::radius(float value) {
  if (radius_ == value) return;
  radius_ = value;
  ShapeChanged();
}

}  // namespace engine
