/*
 * Stores triangle geometry that is checked on the way in. Each setter tests its input against the
 * other arrays first and assigns only once everything fits. The rule kept is that indices stay
 * below the vertex count and each attribute is empty or one per vertex, which lets
 * RecalculateNormals index without checks. When filling a mesh piece by piece, positions must come
 * first; Set takes all the parts together.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace engine {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

template <typename T>
bool FitsVertices(const std::vector<T>& attribute, size_t vertexCount) {
  return attribute.empty() || attribute.size() == vertexCount;
}

// An empty list also gives 0, so callers test for empty first; otherwise an empty list on a mesh
// without vertices would be refused.
uint32_t HighestIndex(const std::vector<uint32_t>& list) {
  return list.empty() ? 0 : *std::max_element(list.begin(), list.end());
}

}  // namespace

// Returns false every time, so a setter can log and fail in one return statement.
bool Mesh::Refuse(const std::string& what) const {
  Debug::LogError("Mesh '" + name + "': " + what + "; the mesh is unchanged");
  return false;
}

bool Mesh::CheckIndices(const std::vector<uint32_t>& list, size_t vertexCount) const {
  if (list.size() % 3 != 0) {
    return Refuse("an index list of " + std::to_string(list.size()) + " is not whole triangles");
  }
  if (!list.empty() && HighestIndex(list) >= vertexCount) {
    return Refuse("index " + std::to_string(HighestIndex(list)) + " is past the " + std::to_string(vertexCount) +
                  " vertices");
  }
  return true;
}

bool Mesh::positions(std::vector<Vector3> value) {
  if (!indices_.empty() && HighestIndex(indices_) >= value.size()) {
    return Refuse(std::to_string(value.size()) + " vertices are fewer than the triangles use");
  }
  if (!std::all_of(value.begin(), value.end(), Finite)) return Refuse("a vertex position is not a finite number");
  // A different count would leave the old attributes out of step with the vertices, so they are
  // dropped; the indices stay, having been checked above.
  if (value.size() != positions_.size()) {
    normals_.clear();
    uvs_.clear();
    colors_.clear();
  }
  positions_ = std::move(value);
  RecalculateBounds();
  Changed();
  return true;
}

template <typename T>
bool Mesh::SetAttribute(std::vector<T>& slot, std::vector<T> value, const char* what) {
  // An empty value passes and removes the attribute.
  if (!FitsVertices(value, positions_.size())) {
    return Refuse(std::to_string(value.size()) + " " + what + " for " + std::to_string(positions_.size()) +
                  " vertices");
  }
  slot = std::move(value);
  Changed();
  return true;
}

bool Mesh::normals(std::vector<Vector3> value) { return SetAttribute(normals_, std::move(value), "normals"); }
bool Mesh::uvs(std::vector<Vector2> value) { return SetAttribute(uvs_, std::move(value), "uvs"); }
bool Mesh::colors(std::vector<Color> value) { return SetAttribute(colors_, std::move(value), "colours"); }

bool Mesh::indices(std::vector<uint32_t> value) {
  if (!CheckIndices(value, positions_.size())) return false;
  // The size has to be read before the next line moves the list away.
  subMeshes_ = {SubMesh{0, static_cast<uint32_t>(value.size())}};
  indices_ = std::move(value);
  Changed();
  return true;
}

bool Mesh::SetSubMeshes(const std::vector<std::vector<uint32_t>>& lists) {
  // Built in locals so that a bad list halfway through leaves the mesh as it was.
  std::vector<uint32_t> all;
  std::vector<SubMesh> ranges;
  for (const auto& list : lists) {
    if (!CheckIndices(list, positions_.size())) return false;
    // Lists of 6 and 3 indices give the ranges {0, 6} and {6, 3}; an empty list still gets a
    // range, so later sub-meshes keep their numbers.
    ranges.push_back({static_cast<uint32_t>(all.size()), static_cast<uint32_t>(list.size())});
    all.insert(all.end(), list.begin(), list.end());
  }
  indices_ = std::move(all);
  subMeshes_ = std::move(ranges);
  Changed();
  return true;
}

bool Mesh::Set(std::vector<Vector3> positions, std::vector<Vector3> normals, std::vector<Vector2> uvs,
               std::vector<Color> colors, std::vector<uint32_t> indices, std::vector<SubMesh> subMeshes) {
  const size_t n = positions.size();
  if (!std::all_of(positions.begin(), positions.end(), Finite)) {
    return Refuse("a vertex position is not a finite number");
  }
  if (!FitsVertices(normals, n) || !FitsVertices(uvs, n) || !FitsVertices(colors, n)) {
    return Refuse("the normals, uvs or colours do not match the " + std::to_string(n) + " vertices");
  }
  if (!CheckIndices(indices, n)) return false;
  if (subMeshes.empty()) subMeshes.push_back({0, static_cast<uint32_t>(indices.size())});
  for (const SubMesh& s : subMeshes) {
    // Widened to size_t so that a large start plus count cannot wrap round in 32 bits and pass.
    if (s.indexCount % 3 != 0 || static_cast<size_t>(s.indexStart) + s.indexCount > indices.size()) {
      return Refuse("a sub-mesh runs past the indices or is not whole triangles");
    }
  }
  positions_ = std::move(positions);
  normals_ = std::move(normals);
  uvs_ = std::move(uvs);
  colors_ = std::move(colors);
  indices_ = std::move(indices);
  subMeshes_ = std::move(subMeshes);
  RecalculateBounds();
  Changed();
  return true;
}

void Mesh::Clear() {
  positions_.clear();
  normals_.clear();
  uvs_.clear();
  colors_.clear();
  indices_.clear();
  subMeshes_.clear();
  bounds_ = Bounds();
  // The revision moves on rather than starting again, so a cached copy of the old geometry is seen
  // to be stale.
  Changed();
}

// Does not bump the revision; the setters that call it do so afterwards.
void Mesh::RecalculateBounds() {
  if (positions_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  Vector3 lo = positions_.front(), hi = positions_.front();
  for (const Vector3& p : positions_) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> sum(positions_.size(), Vector3(0));
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    // The cross product's length is twice the area: larger faces weigh more.
    const Vector3 n = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    sum[a] += n;
    sum[b] += n;
    sum[c] += n;
  }
  for (Vector3& n : sum) {
    const float len = glm::length(n);
    // Vertices used by no triangle, or whose faces cancel out, get an upward normal instead of a
    // division by zero.
    n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
  }
  normals_ = std::move(sum);
  Changed();
}

std::vector<uint32_t> Mesh::GetIndices(int subMesh) const {
  // An unknown sub-mesh gives an empty list, not an error.
  if (subMesh < 0 || subMesh >= subMeshCount()) return {};
  const SubMesh& s = subMeshes_[subMesh];
  return {indices_.begin() + s.indexStart, indices_.begin() + s.indexStart + s.indexCount};
}

}  // namespace engine
