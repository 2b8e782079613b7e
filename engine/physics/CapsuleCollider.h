#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void radius(float value);
  // End to end, the caps included.
  float height() const { return height_; }
  void height(float value);
  // The long axis: 0 = X, 1 = Y, 2 = Z.
  int direction() const { return direction_; }
  void direction(int axis);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
