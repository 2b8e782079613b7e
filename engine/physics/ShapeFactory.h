#pragma once
// Builds the Bullet shape of a collider at a given world scale. Triangle
// meshes get one search tree per CollisionMesh, shared by every collider
// that uses the mesh, each wrapping it at its own scale. Internal.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Math.h"
#include "engine/physics/CollisionMesh.h"

namespace engine {

class Collider;

class ShapeFactory {
 public:
  struct Built {
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<void> keepAlive;  // data the shape points into
    float volume = 0;
  };

  ShapeFactory();
  ~ShapeFactory();

  // Exact triangles only where `mayBeConcave`; elsewhere a mesh collider
  // falls back to its hull. Unusable data gives no shape and one error line.
  Built Build(const Collider& collider, const Vector3& scale, bool mayBeConcave);

 private:
  struct MeshTree;
  std::shared_ptr<MeshTree> TreeFor(const CollisionMeshPtr& mesh);
  Built BuildMesh(const Collider& collider, const Vector3& scale, bool mayBeConcave);

  struct CachedTree {
    std::weak_ptr<const CollisionMesh> mesh;
    std::weak_ptr<MeshTree> tree;
  };
  std::unordered_map<const CollisionMesh*, CachedTree> trees_;
  std::unordered_set<uint64_t> warnedHull_;
};

}  // namespace engine
