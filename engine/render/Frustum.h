#pragma once
// The six planes of a camera's view volume, for culling boxes.
#include <array>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

struct Frustum {
  std::array<Vector4, 6> planes{};  // xyz: inward normal, w: offset

  // From a GL-style view-projection matrix.
  static Frustum FromMatrix(const Matrix4& viewProjection);
  // False only when the box is wholly outside one plane.
  bool Intersects(const Bounds& box) const;
};

}  // namespace engine
