/*
 * A collider that carries a box size, one unit along each axis by default.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const Vector3& size() const { return size_; }
  void size(const Vector3& value);

 private:
  Vector3 size_{1, 1, 1};
};

}  // namespace engine
