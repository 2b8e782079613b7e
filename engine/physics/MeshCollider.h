#pragma once
// A collider from triangle data: the mesh's convex hull when `convex`, else
// the exact triangles. Exact triangles are for static scenery only; on a
// rigidbody or as a trigger the hull is used (with one warning).
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  const CollisionMeshPtr& mesh() const { return mesh_; }
  void mesh(CollisionMeshPtr value);
  bool convex() const { return convex_; }
  void convex(bool value);

 private:
  CollisionMeshPtr mesh_;
  bool convex_ = false;
};

}  // namespace engine
