/*
 * Takes six planes out of a projection-style matrix and tests boxes against them. Normals point
 * inward, so a point inside measures zero or more on each plane.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum Frustum::FromMatrix(const Matrix4& m) {
  // Gribb and Hartmann: each plane is the fourth row plus or minus another.
  const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vector4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vector4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  Frustum f;
  f.planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (Vector4& p : f.planes) {
    const float len = glm::length(Vector3(p));
    if (len > 0) p /= len;
  }
  return f;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const Vector4& p : planes) {
    const Vector3 n(p);
    // The box's half-size along the normal. A box is dropped only when wholly behind one plane, so
    // one just outside a corner may be kept.
    const float reach =
        box.extents.x * std::fabs(n.x) + box.extents.y * std::fabs(n.y) + box.extents.z * std::fabs(n.z);
    if (glm::dot(n, box.center) + p.w < -reach) return false;
  }
  return true;
}

}  // namespace engine
