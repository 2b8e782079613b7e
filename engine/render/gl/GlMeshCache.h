#pragma once
// GPU copies of meshes. A mesh is uploaded the first time it is drawn and
// again whenever its revision changes. Entries are keyed by the mesh's
// address but also hold a weak reference to it: once the mesh is freed the
// entry is known stale, even if a new mesh later lands at the same address,
// and it is dropped at the next sweep.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

class MeshRenderer;

class GlMeshCache {
 public:
  // Vertex layout of every uploaded mesh: position, normal, uv, colour.
  static constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kColor = 3;
  // Then attributes that take one value an instance (GlInstance), switched
  // on in each vertex array; the renderer points them at a batch's slice.
  static constexpr GLuint kFirstInstanceAttribute = 4, kInstanceAttributes = 6;

  struct Entry {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    uint64_t revision = 0;
    std::vector<Mesh::SubMesh> subMeshes;
    // Per sub-mesh: its triangles close up into a solid (every edge shared
    // by exactly two of them, wound opposite ways; positions that meet are
    // one). The shadow pass draws only one side of a closed surface.
    std::vector<bool> closed;
    size_t bytes = 0;
    std::weak_ptr<const Mesh> owner;
    bool owned = false;  // `owner` was known at upload
    uint64_t lastUsed = 0;
    // The instance slice the vertex array points at now (buffer, first byte).
    mutable GLuint instanceBuffer = 0;
    mutable size_t instanceOffset = 0;
  };

  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  // The uploaded copy of `mesh`, current as of its revision. `renderer`
  // (optional) is one that draws it: its filter holds the mesh's owner.
  const Entry* Get(const Mesh& mesh, const MeshRenderer* renderer, uint64_t frame);
  // Frees entries whose mesh is gone or that went unused for a while.
  void Sweep(uint64_t frame);
  void Clear();
  // See Entry::closed.
  static std::vector<bool> ClosedSubMeshes(const Mesh& mesh);

  size_t size() const { return entries_.size(); }
  size_t bytes() const;
  uint64_t uploads() const { return uploads_; }

 private:
  void Upload(Entry& entry, const Mesh& mesh);
  static void Free(Entry& entry);

  std::unordered_map<const Mesh*, Entry> entries_;
  uint64_t uploads_ = 0;
};

}  // namespace engine
