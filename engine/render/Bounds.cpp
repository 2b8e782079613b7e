/*
 * Answers box queries by going back and forth between the stored centre and half-size and the two
 * corners. Growing a box rebuilds it from the combined corners.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace engine {

void Bounds::Encapsulate(const Vector3& point) {
  *this = FromMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::Contains(const Vector3& p) const {
  const Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

// Boxes that only touch count as meeting: centres 2 apart with half-sizes 1 and 1 pass.
bool Bounds::Intersects(const Bounds& o) const {
  const Vector3 d = glm::abs(center - o.center);
  const Vector3 e = extents + o.extents;
  return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const { return glm::clamp(p, min(), max()); }

float Bounds::SqrDistance(const Vector3& p) const {
  const Vector3 d = p - ClosestPoint(p);
  return glm::dot(d, d);
}

Bounds Bounds::Transformed(const Matrix4& m) const {
  // Arvo: the new half-size is the absolute linear part applied to the old one.
  Bounds out;
  out.center = Vector3(m * Vector4(center, 1.0f));
  // Matrices index as m[column][row]. A quarter turn about Z takes extents (2, 1, 0) to (1, 2, 0);
  // without the absolute values its -1 entry would give a negative half-size.
  for (int row = 0; row < 3; ++row) {
    out.extents[row] = std::fabs(m[0][row]) * extents.x + std::fabs(m[1][row]) * extents.y +
                       std::fabs(m[2][row]) * extents.z;
  }
  return out;
}

}  // namespace engine
