/*
 * Welds a mesh's vertices on a grid in three passes: each vertex is added to the Sum of its
 * cluster, the sums become averaged vertices, and the triangles are rewritten through the
 * vertex-to-cluster table. CubeKey and Facing decide which vertices share a cluster. Clusters are
 * numbered in the order they are first met, so the result does not depend on the hash map's order.
 */
#include "engine/render/MeshSimplifier.h"

#include <cmath>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

using CubeKey = std::tuple<int64_t, int64_t, int64_t, int>;

// Collisions only cost time, since the map still compares whole keys.
struct CubeHash {
  size_t operator()(const CubeKey& k) const {
    const auto [x, y, z, facing] = k;
    return static_cast<size_t>(x * 73856093 ^ y * 19349663 ^ z * 83492791 ^ facing * 2654435761);
  }
};

// Which of the six ways along the axes a normal mostly faces: only vertices
// facing the same way merge, so flat faces stay flat-lit and a far box
// looks as it did.
int Facing(const Vector3& n) {
  // Ties go to x, then y: (0.7, 0.7, 0) gives 0, and so does a zero normal.
  const Vector3 a = glm::abs(n);
  if (a.x >= a.y && a.x >= a.z) return n.x >= 0 ? 0 : 1;
  if (a.y >= a.z) return n.y >= 0 ? 2 : 3;
  return n.z >= 0 ? 4 : 5;
}

struct Sum {
  Vector3 position{0}, normal{0};
  Vector2 uv{0};
  Color color{0, 0, 0, 0};
  int count = 0;
};

}  // namespace

std::shared_ptr<Mesh> MeshSimplifier::Cluster(const Mesh& mesh, float size, const std::string& name) {
  // Written as a negation so that NaN is turned away too.
  if (!(size > 0) || !std::isfinite(size) || mesh.vertexCount() == 0) return nullptr;
  const std::vector<Vector3>& positions = mesh.positions();
  const std::vector<Vector3>& normals = mesh.normals();
  const std::vector<Vector2>& uvs = mesh.uvs();
  const std::vector<Color>& colors = mesh.colors();

  // The cube each vertex falls in.
  std::unordered_map<CubeKey, uint32_t, CubeHash> cubes;
  std::vector<uint32_t> cluster(positions.size());
  std::vector<Sum> sums;
  for (size_t v = 0; v < positions.size(); ++v) {
    // Floor, not truncation: at size 0.5, x = -0.2 falls in cube -1 and 0.2 in cube 0, where
    // truncating would put both in a double-width cube 0.
    const Vector3 c = glm::floor(positions[v] / size);
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) return nullptr;
    const CubeKey key{static_cast<int64_t>(c.x), static_cast<int64_t>(c.y), static_cast<int64_t>(c.z),
                      v < normals.size() ? Facing(normals[v]) : 0};
    // The index offered is the one the new Sum is about to get; for a known key it is ignored.
    auto [it, added] = cubes.try_emplace(key, static_cast<uint32_t>(sums.size()));
    if (added) sums.emplace_back();
    Sum& s = sums[it->second];
    s.position += positions[v];
    if (v < normals.size()) s.normal += normals[v];
    if (v < uvs.size()) s.uv += uvs[v];
    s.color = s.color + (v < colors.size() ? colors[v] : Color::white);
    ++s.count;
    cluster[v] = it->second;
  }

  std::vector<Vector3> outPositions, outNormals;
  std::vector<Vector2> outUvs;
  std::vector<Color> outColors;
  for (const Sum& s : sums) {
    const float n = static_cast<float>(s.count);
    outPositions.push_back(s.position / n);
    const float length = glm::length(s.normal);
    // Normals that sum to nearly nothing cannot be normalised, so they point up instead.
    outNormals.push_back(length > 1e-6f ? s.normal / length : Vector3(0, 1, 0));
    outUvs.push_back(s.uv / n);
    outColors.push_back(Color(s.color.r / n, s.color.g / n, s.color.b / n, s.color.a / n));
  }
  std::vector<uint32_t> indices;
  std::vector<Mesh::SubMesh> subMeshes;
  for (const Mesh::SubMesh& sub : mesh.subMeshes()) {
    Mesh::SubMesh out{static_cast<uint32_t>(indices.size()), 0};
    // One or two indices left over at the end are dropped: of 7, only 0 to 5 are read.
    for (uint32_t t = sub.indexStart; t + 2 < sub.indexStart + sub.indexCount; t += 3) {
      const uint32_t a = cluster[mesh.indices()[t]], b = cluster[mesh.indices()[t + 1]],
                     c = cluster[mesh.indices()[t + 2]];
      if (a == b || b == c || a == c) continue;
      indices.insert(indices.end(), {a, b, c});
    }
    out.indexCount = static_cast<uint32_t>(indices.size()) - out.indexStart;
    // Added even when all its triangles went, so later sub-meshes keep their numbers and material
    // slots.
    subMeshes.push_back(out);
  }
  if (indices.empty()) return nullptr;
  auto simplified = std::make_shared<Mesh>(name);
  if (normals.empty()) outNormals.clear();  // made from the triangles, as the original's would be
  if (!simplified->Set(std::move(outPositions), std::move(outNormals), std::move(outUvs), std::move(outColors),
                       std::move(indices), std::move(subMeshes))) {
    return nullptr;
  }
  return simplified;
}

}  // namespace engine
