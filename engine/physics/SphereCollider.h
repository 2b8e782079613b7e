/*
 * A sphere-shaped collider holding an unscaled radius, 0.5 until set.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void radius(float value);

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
