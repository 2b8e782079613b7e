/*
 * Keeps a vertex array and its buffers on the GPU for meshes that are drawn, keyed by the mesh's
 * address. Get finds the entry, uploads when it is new, stale or out of date, and stamps the
 * frame; Sweep later drops entries whose mesh has died or that sat unused. An address can be
 * reused after a mesh is freed, so entries keep a weak owner where one can be found. Uploading and
 * freeing need the GL context current.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlStreamBuffer.h"

namespace engine {
namespace {

// One vertex as it lies in the buffer: 12 + 12 + 8 + 4 = 36 bytes. Upload takes its attribute
// offsets and stride from this struct, and the assert catches padding.
struct PackedVertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
};
static_assert(sizeof(PackedVertex) == 36);

// Meshes not drawn for this many frames give their GPU memory back.
constexpr uint64_t kIdleFrames = 600;

}  // namespace

GlMeshCache::~GlMeshCache() { Clear(); }

// The returned pointer belongs to the cache and ends when Sweep or Clear drops the entry.
// `renderer` may be null; it serves only to find an owner.
const GlMeshCache::Entry* GlMeshCache::Get(const Mesh& mesh, const MeshRenderer* renderer, uint64_t frame) {
  Entry& e = entries_[&mesh];
  // A freed mesh's entry is stale even if this is a new mesh at its address.
  const bool replaced = e.owned && e.owner.expired();
  if (replaced || e.vao == 0 || e.revision != mesh.revision()) {
    // The dead owner is forgotten so that the steps below can record the new mesh's.
    if (replaced) e.owned = false;
    Upload(e, mesh);
  }
  if (!e.owned) {
    // Empty when no shared_ptr owns the mesh. The renderer's filter is tried next; failing that,
    // the entry leaves by idling out or by Clear.
    if (std::weak_ptr<const Mesh> self = mesh.weak_from_this(); !self.expired()) {
      e.owner = std::move(self);
      e.owned = true;
    }
  }
  if (!e.owned && renderer) {
    const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
    if (filter && filter->sharedMesh().get() == &mesh) {
      e.owner = filter->sharedMesh();
      e.owned = true;
    }
  }
  e.lastUsed = frame;
  return &e;
}

// Refills the GL objects in place when the entry already has them. Vertices beyond the end of the
// normals, UVs or colours get up, zero and white.
void GlMeshCache::Upload(Entry& e, const Mesh& source) {
  // A mesh without normals is lit with smooth ones made from its triangles.
  Mesh withNormals;
  const Mesh* mesh = &source;
  if (source.normals().empty() && source.vertexCount() > 0) {
    // Normals are made on a copy, leaving the caller's mesh untouched; the revision stored below
    // comes from the source, which is what Get compares.
    withNormals = source;
    withNormals.RecalculateNormals();
    mesh = &withNormals;
  }
  const size_t count = static_cast<size_t>(mesh->vertexCount());
  std::vector<PackedVertex> vertices(count);
  const auto& positions = mesh->positions();
  const auto& normals = mesh->normals();
  const auto& uvs = mesh->uvs();
  const auto& colors = mesh->colors();
  for (size_t i = 0; i < count; ++i) {
    PackedVertex& v = vertices[i];
    std::memcpy(v.position, &positions[i], sizeof v.position);
    const Vector3 n = i < normals.size() ? normals[i] : Vector3(0, 1, 0);
    std::memcpy(v.normal, &n, sizeof v.normal);
    const Vector2 uv = i < uvs.size() ? uvs[i] : Vector2(0, 0);
    std::memcpy(v.uv, &uv, sizeof v.uv);
    const Color c = i < colors.size() ? colors[i] : Color::white;
    v.color[0] = Color::ToByte(c.r);
    v.color[1] = Color::ToByte(c.g);
    v.color[2] = Color::ToByte(c.b);
    v.color[3] = Color::ToByte(c.a);
  }
  if (e.vao == 0) {
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vertexBuffer);
    glGenBuffers(1, &e.indexBuffer);
  }
  // The vertex array must be bound before the index buffer, because that binding is recorded in
  // it.
  glBindVertexArray(e.vao);
  glBindBuffer(GL_ARRAY_BUFFER, e.vertexBuffer);
  GlStreamBuffer::Fill(GL_ARRAY_BUFFER, vertices.data(), vertices.size() * sizeof(PackedVertex), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indexBuffer);
  const auto& indices = mesh->indices();
  GlStreamBuffer::Fill(GL_ELEMENT_ARRAY_BUFFER, indices.data(), indices.size() * sizeof(uint32_t), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, color)));
  // These advance once per instance. Their pointers are not set here, so they must be aimed at an
  // instance buffer before drawing.
  for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + kInstanceAttributes; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  e.instanceBuffer = 0;
  glBindVertexArray(0);
  e.revision = source.revision();
  e.subMeshes = source.subMeshes();
  e.closed = ClosedSubMeshes(source);
  e.bytes = vertices.size() * sizeof(PackedVertex) + indices.size() * sizeof(uint32_t);
  ++uploads_;
}

// A sub-mesh counts as closed when its edges are each walked once in both directions, as on a
// surface without holes and with consistent winding. For triangle 0 1 2, the edge from 0 to 1
// needs a neighbour that runs from 1 to 0.
std::vector<bool> GlMeshCache::ClosedSubMeshes(const Mesh& mesh) {
  std::vector<bool> closed(mesh.subMeshes().size(), false);
  const auto& positions = mesh.positions();
  const auto& indices = mesh.indices();
  if (positions.empty()) return closed;
  // Corners that meet get one id: builders split vertices along hard edges
  // and seams, and a seam's positions may differ in the last bits.
  const Vector3 extent = mesh.bounds().size();
  // For a mesh 10 across, a cell is 0.0001, so x = 2.00000 and x = 2.00001 both round to 20000 and
  // weld. The mesh spans about 100000 cells, well below the 2097152 that 21 bits tell apart, so
  // the mask does not make distant corners meet.
  const float cell = std::max({extent.x, extent.y, extent.z, 1e-6f}) * 1e-5f;
  std::unordered_map<uint64_t, uint32_t> ids;
  std::vector<uint32_t> welded(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    const Vector3& p = positions[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return closed;
    auto q = [cell](float v) { return static_cast<uint64_t>(static_cast<int64_t>(std::llround(v / cell)) & 0x1FFFFF); };
    const uint64_t key = q(p.x) | q(p.y) << 21 | q(p.z) << 42;
    welded[i] = ids.emplace(key, static_cast<uint32_t>(ids.size())).first->second;
  }
  std::unordered_set<uint64_t> edges;
  for (size_t s = 0; s < closed.size(); ++s) {
    const Mesh::SubMesh& sub = mesh.subMeshes()[s];
    if (sub.indexCount < 12 || sub.indexCount % 3 != 0) continue;  // a tetrahedron at least
    edges.clear();
    bool ok = true;
    for (uint32_t t = sub.indexStart; ok && t + 2 < sub.indexStart + sub.indexCount; t += 3) {
      const uint32_t a = welded[indices[t]], b = welded[indices[t + 1]], c = welded[indices[t + 2]];
      if (a == b || b == c || c == a) continue;  // no area: a pole's sliver
      for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
        // One way once only: twice is a fold or a fin.
        if (!edges.insert(static_cast<uint64_t>(from) << 32 | to).second) ok = false;
      }
    }
    for (uint64_t edge : edges) {
      if (!ok) break;
      // Swapping the two halves of the key turns from-to into to-from.
      ok = edges.count(edge << 32 | edge >> 32) == 1;
    }
    closed[s] = ok;
  }
  return closed;
}

void GlMeshCache::Free(Entry& e) {
  if (e.vao) glDeleteVertexArrays(1, &e.vao);
  if (e.vertexBuffer) glDeleteBuffers(1, &e.vertexBuffer);
  if (e.indexBuffer) glDeleteBuffers(1, &e.indexBuffer);
  e.vao = e.vertexBuffer = e.indexBuffer = 0;
}

void GlMeshCache::Sweep(uint64_t frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    // An entry last used at frame 100 stays at 700 and goes at 701. The subtraction is unsigned,
    // so `frame` must not be below a stored lastUsed, or the entry looks long idle.
    if ((e.owned && e.owner.expired()) || frame - e.lastUsed > kIdleFrames) {
      Free(e);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

// A mesh drawn again later gets a new entry and a fresh upload.
void GlMeshCache::Clear() {
  for (auto& [mesh, e] : entries_) Free(e);
  entries_.clear();
}

size_t GlMeshCache::bytes() const {
  size_t total = 0;
  for (const auto& [mesh, e] : entries_) total += e.bytes;
  return total;
}

}  // namespace engine
