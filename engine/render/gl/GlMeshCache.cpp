#include "engine/render/gl/GlMeshCache.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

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

const GlMeshCache::Entry* GlMeshCache::Get(const Mesh& mesh, const MeshRenderer* renderer, uint64_t frame) {
  Entry& e = entries_[&mesh];
  // A freed mesh's entry is stale even if this is a new mesh at its address.
  const bool replaced = e.owned && e.owner.expired();
  if (replaced || e.vao == 0 || e.revision != mesh.revision()) {
    if (replaced) e.owned = false;
    Upload(e, mesh);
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

void GlMeshCache::Upload(Entry& e, const Mesh& source) {
  // A mesh without normals is lit with smooth ones made from its triangles.
  Mesh withNormals;
  const Mesh* mesh = &source;
  if (source.normals().empty() && source.vertexCount() > 0) {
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
  glBindVertexArray(e.vao);
  glBindBuffer(GL_ARRAY_BUFFER, e.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indexBuffer);
  const auto& indices = mesh->indices();
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, color)));
  glBindVertexArray(0);
  e.revision = source.revision();
  e.subMeshes = source.subMeshes();
  e.bytes = vertices.size() * sizeof(PackedVertex) + indices.size() * sizeof(uint32_t);
  ++uploads_;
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
    if ((e.owned && e.owner.expired()) || frame - e.lastUsed > kIdleFrames) {
      Free(e);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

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
