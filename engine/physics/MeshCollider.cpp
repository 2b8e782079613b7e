/*
 * Stores the mesh and the convex switch, and passes each real change on through ShapeChanged.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::mesh(CollisionMeshPtr value) {
  // Compares pointers, not contents: an equal mesh in another object still counts as a change.
  if (mesh_ == value) return;
  mesh_ = std::move(value);
  ShapeChanged();
}

void MeshCollider::convex(bool value) {
  if (convex_ == value) return;
  convex_ = value;
  ShapeChanged();
}

}  // namespace engine
