#pragma once
// Triangle geometry as the GPU takes it: per-vertex positions, normals, uvs
// and colours, and triangle indices split into sub-meshes (one per material
// slot of a renderer). Triangles wind so that cross(b - a, c - a) points out
// of the front face; seen by a camera a front face runs clockwise, and the GL
// renderer culls the other side. Every accepted change bumps `revision`, so
// the renderer re-uploads its copy; a change that does not fit the rest
// (index out of range, attribute count not matching the vertices) is refused
// with a log line naming the mesh, and the mesh stays as it was.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/core/Color.h"

namespace engine {

// Held by shared pointer as a rule; the GL cache keeps a weak one to tell a
// freed mesh from a new one at its address.
class Mesh : public std::enable_shared_from_this<Mesh> {
 public:
  struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
  };

  Mesh() = default;
  explicit Mesh(std::string name) : name(std::move(name)) {}

  std::string name;

  const std::vector<Vector3>& positions() const { return positions_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector2>& uvs() const { return uvs_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
  int vertexCount() const { return static_cast<int>(positions_.size()); }
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  const Bounds& bounds() const { return bounds_; }
  uint64_t revision() const { return revision_; }

  // New positions keep the other attributes only if the count is unchanged;
  // fewer vertices than the indices use is refused (Clear first).
  bool positions(std::vector<Vector3> value);
  bool normals(std::vector<Vector3> value);  // empty, or one per vertex
  bool uvs(std::vector<Vector2> value);
  bool colors(std::vector<Color> value);
  // One sub-mesh of all the triangles.
  bool indices(std::vector<uint32_t> value);
  // One index list per sub-mesh.
  bool SetSubMeshes(const std::vector<std::vector<uint32_t>>& lists);
  // Everything at once, checked together; used by MeshBuilder.
  bool Set(std::vector<Vector3> positions, std::vector<Vector3> normals, std::vector<Vector2> uvs,
           std::vector<Color> colors, std::vector<uint32_t> indices, std::vector<SubMesh> subMeshes);
  void Clear();

  void RecalculateBounds();
  // Area-weighted smooth normals from the triangles (shared vertices blend).
  void RecalculateNormals();
  // The triangle indices of one sub-mesh, copied out.
  std::vector<uint32_t> GetIndices(int subMesh) const;

 private:
  bool Refuse(const std::string& what) const;
  bool CheckIndices(const std::vector<uint32_t>& list, size_t vertexCount) const;
  template <typename T>
  bool SetAttribute(std::vector<T>& slot, std::vector<T> value, const char* what);
  void Changed() { ++revision_; }

  std::vector<Vector3> positions_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uvs_;
  std::vector<Color> colors_;
  std::vector<uint32_t> indices_;
  std::vector<SubMesh> subMeshes_;
  Bounds bounds_;
  uint64_t revision_ = 1;
};

}  // namespace engine
