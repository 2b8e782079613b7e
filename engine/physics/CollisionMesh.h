#pragma once
// Triangle data for mesh colliders: positions in the object's local space
// and three indices per triangle. Share one mesh between many colliders; the
// physics world builds its search tree once per mesh.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct CollisionMesh {
  std::vector<Vector3> vertices;
  std::vector<uint32_t> indices;

  // Empty when the data is usable, else what is wrong with it.
  std::string Problem(bool needTriangles) const;
};

using CollisionMeshPtr = std::shared_ptr<const CollisionMesh>;

}  // namespace engine
