#pragma once
// Coarser copies of a mesh, for things seen from far away, by clustering its
// vertices: the vertices in the same cube of a grid that face the same way
// (of the six along the axes) become one, at their average position, normal,
// uv and colour, and the triangles that lose a corner that way go. Small details (a cactus's arms, a tyre's roundness)
// melt into simple shapes; what is larger than the grid keeps its outline
// to within half a cube. Sub-meshes stay apart.
#include <memory>
#include <string>

namespace engine {

class Mesh;

class MeshSimplifier {
 public:
  // Null when `size` is not a positive, finite length or nothing of `mesh` is left.
  static std::shared_ptr<Mesh> Cluster(const Mesh& mesh, float size, const std::string& name);
};

}  // namespace engine
