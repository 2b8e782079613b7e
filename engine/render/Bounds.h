#pragma once
// An axis-aligned box given by its centre and half-size, as meshes and
// renderers report their extent. Culling and draw distances read it.
#include "engine/core/Math.h"

namespace engine {

struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};  // half the size on each axis

  Bounds() = default;
  Bounds(const Vector3& centre, const Vector3& size) : center(centre), extents(size * 0.5f) {}
  static Bounds FromMinMax(const Vector3& min, const Vector3& max) { return Bounds((min + max) * 0.5f, max - min); }

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }

  void Encapsulate(const Vector3& point);
  void Encapsulate(const Bounds& other);
  bool Contains(const Vector3& point) const;
  bool Intersects(const Bounds& other) const;
  Vector3 ClosestPoint(const Vector3& point) const;
  // Squared distance from the point to the box; 0 inside it.
  float SqrDistance(const Vector3& point) const;
  // The box around this one after the transform (stays axis-aligned).
  Bounds Transformed(const Matrix4& m) const;
};

}  // namespace engine
