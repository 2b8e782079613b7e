/*
 * Checks mesh data in order, points first and then triangles, and returns a message for the first
 * problem found.
 */
#include "engine/physics/CollisionMesh.h"

#include <cmath>

namespace engine {

std::string CollisionMesh::Problem(bool needTriangles) const {
  if (vertices.empty()) return "the mesh has no vertices";
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vector3& v = vertices[i];
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      return "vertex " + std::to_string(i) + " is not a finite point";
    }
  }
  // Callers that need only the points stop here, so missing or broken indices do not matter to
  // them.
  if (!needTriangles) return {};
  if (indices.empty()) return "the mesh has no triangles";
  if (indices.size() % 3 != 0) {
    return std::to_string(indices.size()) + " indices do not make whole triangles";
  }
  for (size_t i = 0; i < indices.size(); ++i) {
    // With 4 vertices the last valid index is 3; an index of 4 is reported with its position.
    if (indices[i] >= vertices.size()) {
      return "index " + std::to_string(indices[i]) + " at position " + std::to_string(i) +
             " is out of range (" + std::to_string(vertices.size()) + " vertices)";
    }
  }
  return {};
}

}  // namespace engine
