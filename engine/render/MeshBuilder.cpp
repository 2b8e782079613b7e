/*
 * Gathers vertices and triangles in lists and turns them into a Mesh. A shape first calls Begin to
 * set the transform, then pushes its corners through Emit and hands index triples to Facing, which
 * settles the winding from the normals. AddVertex and AddTriangle skip both steps and store what
 * they are given. Shapes pile up in the same lists, so each one offsets its indices by the
 * vertices already there. BeginSubMesh marks where a new range of triangles starts, and Build cuts
 * the index list at those marks without emptying the builder.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Debug.h"

namespace engine {

// Raises a count that is too small instead of failing: 2 cylinder segments become 3, with a
// warning.
int MeshBuilder::AtLeast(int value, int minimum, const char* what) {
  if (value >= minimum) return value;
  Debug::LogWarning(std::string("MeshBuilder: ") + what + " " + std::to_string(value) + " raised to " +
                    std::to_string(minimum));
  return minimum;
}

void MeshBuilder::Begin(const Matrix4& transform) {
  transform_ = transform;
  // The inverse transpose keeps normals perpendicular to their faces under uneven scaling, where
  // the plain matrix would tilt them. It needs a transform that can be inverted.
  normalMatrix_ = glm::transpose(glm::inverse(glm::mat3(transform)));
}

// Applies the transform set by the last Begin, so Begin must run first. The returned index is what
// the triangle calls take.
uint32_t MeshBuilder::Emit(const Vector3& position, const Vector3& normal, const Vector2& uv) {
  Vector3 n = normalMatrix_ * normal;
  const float len = glm::length(n);
  // Scaling changes a normal's length, so it is made unit again; a zero normal becomes straight
  // up.
  n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
  vertices_.push_back({Vector3(transform_ * Vector4(position, 1.0f)), n, uv, vertexColor});
  return static_cast<uint32_t>(vertices_.size() - 1);
}

// Stores position and normal as given, with no transform and no normalising. A zero normal is a
// request for Build to work one out.
uint32_t MeshBuilder::AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
  vertices_.push_back({position, normal, uv, vertexColor});
  return static_cast<uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices_.insert(indices_.end(), {a, b, c}); }

// Orders the corners so that the face's cross product agrees with the sum of their normals. If the
// normals point to +Y and the cross product to -Y, the dot product is negative and b and c change
// places. The corners therefore need their final normals before this call.
void MeshBuilder::Facing(uint32_t a, uint32_t b, uint32_t c) {
  const Vector3& pa = vertices_[a].position;
  const Vector3 face = glm::cross(vertices_[b].position - pa, vertices_[c].position - pa);
  const Vector3 wanted = vertices_[a].normal + vertices_[b].normal + vertices_[c].normal;
  if (glm::dot(face, wanted) < 0) std::swap(b, c);  // also undoes a mirroring transform
  AddTriangle(a, b, c);
}

void MeshBuilder::Quad(const Vector3& bl, const Vector3& br, const Vector3& tr, const Vector3& tl,
                       const Vector3& normal) {
  const uint32_t a = Emit(bl, normal, {0, 0});
  const uint32_t b = Emit(br, normal, {1, 0});
  const uint32_t c = Emit(tr, normal, {1, 1});
  const uint32_t d = Emit(tl, normal, {0, 1});
  // The two triangles share the diagonal from bottom left to top right.
  Facing(a, d, c);
  Facing(a, c, b);
}

void MeshBuilder::BeginSubMesh() {
  const uint32_t here = static_cast<uint32_t>(indices_.size());
  // Repeated calls with no triangles between them add no empty sub-mesh, and a call before the
  // first triangle does nothing.
  if (subMeshStarts_.back() != here) subMeshStarts_.push_back(here);
}

void MeshBuilder::Clear() {
  vertices_.clear();
  indices_.clear();
  // The first sub-mesh starts at 0; BeginSubMesh reads back(), so the list must not be empty.
  // vertexColor is left as it was.
  subMeshStarts_ = {0};
}

// ---- shapes ----------------------------------------------------------------

MeshBuilder& MeshBuilder::AddBox(const Vector3& size, const Matrix4& transform) {
  Begin(transform);
  const Vector3 h = size * 0.5f;
  struct Side {
    Vector3 normal, up;
  };
  const Side sides[6] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
                         {{0, -1, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}};
  for (const Side& s : sides) {
    // The viewer's right, for a camera looking at the face from outside.
    const Vector3 right = glm::cross(s.normal, s.up);
    // Multiplying by the half size picks out one axis for each vector. For size (2, 4, 6) the +X
    // side has c = (1, 0, 0), r = (0, 0, 3) and u = (0, 2, 0), so its first corner is (1, -2, -3).
    const Vector3 c = s.normal * h, r = right * h, u = s.up * h;
    Quad(c - r - u, c + r - u, c + r + u, c - r + u, s.normal);
  }
  return *this;
}

MeshBuilder& MeshBuilder::AddWedge(const Vector3& size, const Matrix4& transform) {
  Begin(transform);
  const Vector3 h = size * 0.5f;
  // Bottom, back wall and the slope from the low front edge to the high back.
  Quad({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {0, -1, 0});
  Quad({h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {0, 0, 1});
  // The slope runs along (0, h.y, h.z); its dot product with (0, h.z, -h.y) is zero, so that
  // vector is the slope's normal.
  Quad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, glm::normalize(Vector3(0, h.z, -h.y)));
  // The triangular ends. Swapping the sign of z along with x keeps the bottom edge running the
  // same way as seen from outside, and the top corner takes the u of the bottom corner beneath it.
  for (const float side : {1.0f, -1.0f}) {
    const Vector3 n(side, 0, 0);
    const uint32_t a = Emit({side * h.x, -h.y, -side * h.z}, n, {0, 0});
    const uint32_t b = Emit({side * h.x, -h.y, side * h.z}, n, {1, 0});
    const uint32_t c = Emit({side * h.x, h.y, h.z}, n, {side > 0 ? 1.0f : 0.0f, 1});
    Facing(a, b, c);
  }
  return *this;
}

MeshBuilder& MeshBuilder::AddCylinder(float radius, float height, int segments, const Matrix4& transform) {
  Begin(transform);
  segments = AtLeast(segments, 3, "cylinder segments");
  const float hy = height * 0.5f;
  const uint32_t side = static_cast<uint32_t>(vertices_.size());
  // One column more than there are segments: the last repeats the first position with u = 1, so
  // the texture does not run backwards across the seam. 8 segments give 9 columns and 18 vertices.
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / segments;
    const float a = u * glm::two_pi<float>();
    const Vector3 n(std::cos(a), 0, std::sin(a));
    Emit(n * radius + Vector3(0, -hy, 0), n, {u, 0});
    Emit(n * radius + Vector3(0, hy, 0), n, {u, 1});
  }
  for (int i = 0; i < segments; ++i) {
    // Columns are stored bottom then top, so bottoms sit at even offsets from side: for i = 1 the
    // four corners are side + 2, 3, 4 and 5.
    const uint32_t b0 = side + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    Facing(b0, t0, t1);
    Facing(b0, t1, b1);
  }
  // The caps have vertices of their own, since the wall's normals point outwards and theirs point
  // up or down; sharing them would round off the rim.
  for (const float end : {1.0f, -1.0f}) {
    const Vector3 n(0, end, 0);
    const uint32_t centre = Emit({0, end * hy, 0}, n, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
      const float a = static_cast<float>(i) / segments * glm::two_pi<float>();
      Emit({radius * std::cos(a), end * hy, radius * std::sin(a)}, n,
           {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // A fan round the centre. The rim begins at centre + 1, and its repeated last point closes the
    // circle without wrapping the index.
    for (int i = 0; i < segments; ++i) Facing(centre, centre + 1 + i, centre + 2 + i);
  }
  return *this;
}

MeshBuilder& MeshBuilder::AddSphere(float radius, int segments, int rings, const Matrix4& transform) {
  Begin(transform);
  segments = AtLeast(segments, 3, "sphere segments");
  rings = AtLeast(rings, 2, "sphere rings");
  const uint32_t first = static_cast<uint32_t>(vertices_.size());
  // Rows run from the top pole (phi 0) to the bottom one (phi pi), hence the flipped v. Each row
  // repeats its first point at the end for the texture seam.
  for (int j = 0; j <= rings; ++j) {
    const float v = static_cast<float>(j) / rings;
    const float phi = v * glm::pi<float>();
    for (int i = 0; i <= segments; ++i) {
      const float u = static_cast<float>(i) / segments;
      const float theta = u * glm::two_pi<float>();
      const Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      Emit(n * radius, n, {u, 1.0f - v});
    }
  }
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (int j = 0; j < rings; ++j) {
    for (int i = 0; i < segments; ++i) {
      // a and b lie on row j, with d and c beneath them on the next row.
      const uint32_t a = first + j * stride + i, b = a + 1, c = a + stride + 1, d = a + stride;
      // The pole rows close in single triangles.
      if (j != 0) Facing(a, b, c);
      // On the last row c and d meet at the pole, so this triangle would have no area, just as a,
      // b, c would on the first. 8 segments and 4 rings leave 48 triangles.
      if (j != rings - 1) Facing(a, c, d);
    }
  }
  return *this;
}

MeshBuilder& MeshBuilder::AddPlane(const Vector2& size, int cellsX, int cellsZ, const Matrix4& transform) {
  Begin(transform);
  cellsX = AtLeast(cellsX, 1, "plane cells across");
  cellsZ = AtLeast(cellsZ, 1, "plane cells along");
  const uint32_t first = static_cast<uint32_t>(vertices_.size());
  for (int j = 0; j <= cellsZ; ++j) {
    for (int i = 0; i <= cellsX; ++i) {
      const float u = static_cast<float>(i) / cellsX, v = static_cast<float>(j) / cellsZ;
      // The plane is centred on the origin at height 0, and size.y is its extent along Z.
      Emit({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
    }
  }
  const uint32_t stride = static_cast<uint32_t>(cellsX + 1);
  for (int j = 0; j < cellsZ; ++j) {
    for (int i = 0; i < cellsX; ++i) {
      // With 2 cells across, the stride is 3 and the first cell has corners 0, 1, 4 and 3.
      const uint32_t a = first + j * stride + i, b = a + 1, c = a + stride + 1, d = a + stride;
      Facing(a, d, c);
      Facing(a, c, b);
    }
  }
  return *this;
}

// Triangles join the builder's current sub-mesh; the ranges of the source mesh are not carried
// over.
MeshBuilder& MeshBuilder::Append(const Mesh& mesh, const Matrix4& transform) {
  Begin(transform);
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  const auto& p = mesh.positions();
  const auto& n = mesh.normals();
  const auto& uv = mesh.uvs();
  const auto& col = mesh.colors();
  for (size_t i = 0; i < p.size(); ++i) {
    const uint32_t v = Emit(p[i], n.empty() ? Vector3(0, 1, 0) : n[i], uv.empty() ? Vector2(0) : uv[i]);
    // Emit has already painted the vertex with vertexColor, which stays when the mesh has no
    // colours.
    if (!col.empty()) vertices_[v].color = col[i];
    // This has to follow Emit, which would turn a zero normal into an upward one.
    if (n.empty()) vertices_[v].normal = Vector3(0);  // Build derives it
  }
  // A mirroring transform turns every face inside out; wind them back.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
  const auto& idx = mesh.indices();
  // The source's own winding is kept instead of asking Facing, which has nothing to compare
  // against while normals are zero.
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    if (mirrored) AddTriangle(base + idx[i], base + idx[i + 2], base + idx[i + 1]);
    else AddTriangle(base + idx[i], base + idx[i + 1], base + idx[i + 2]);
  }
  return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
  auto mesh = std::make_shared<Mesh>(std::move(name));
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  positions.reserve(vertices_.size());
  normals.reserve(vertices_.size());
  uvs.reserve(vertices_.size());
  colors.reserve(vertices_.size());
  for (const Vertex& v : vertices_) {
    positions.push_back(v.position);
    normals.push_back(v.normal);
    uvs.push_back(v.uv);
    colors.push_back(v.color);
  }
  // Parts that came without normals get them from their own triangles.
  std::vector<bool> missing(normals.size());
  // Noted before any summing, because the first face added makes a normal non-zero and later faces
  // would then be skipped.
  for (size_t v = 0; v < normals.size(); ++v) missing[v] = normals[v] == Vector3(0);
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    const Vector3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    for (uint32_t v : {a, b, c}) {
      // Faces are added at full cross-product length, so larger triangles weigh more; normals that
      // were supplied stay untouched.
      if (missing[v]) normals[v] += face;
    }
  }
  for (size_t v = 0; v < normals.size(); ++v) {
    if (!missing[v]) continue;
    const float len = glm::length(normals[v]);
    normals[v] = len > 1e-12f ? normals[v] / len : Vector3(0, 1, 0);
  }
  std::vector<Mesh::SubMesh> subMeshes;
  for (size_t i = 0; i < subMeshStarts_.size(); ++i) {
    // A range ends where the next begins, the last at the end of the list. Starts {0, 36} with 60
    // indices give {0, 36} and {36, 24}.
    const uint32_t end = i + 1 < subMeshStarts_.size() ? subMeshStarts_[i + 1] : static_cast<uint32_t>(indices_.size());
    subMeshes.push_back({subMeshStarts_[i], end - subMeshStarts_[i]});
  }
  // The indices are copied because the builder keeps its contents and can build again. If Set
  // refuses the data, it logs an error and the returned mesh stays empty.
  mesh->Set(std::move(positions), std::move(normals), std::move(uvs), std::move(colors), indices_,
            std::move(subMeshes));
  return mesh;
}

// Each of these shortcuts uses a temporary builder and returns a new mesh per call, so hold on to
// the pointer to share one.
std::shared_ptr<Mesh> MeshBuilder::Box(const Vector3& size) { return MeshBuilder().AddBox(size).Build("Box"); }
std::shared_ptr<Mesh> MeshBuilder::Wedge(const Vector3& size) { return MeshBuilder().AddWedge(size).Build("Wedge"); }
std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
  return MeshBuilder().AddCylinder(radius, height, segments).Build("Cylinder");
}
std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings) {
  return MeshBuilder().AddSphere(radius, segments, rings).Build("Sphere");
}
std::shared_ptr<Mesh> MeshBuilder::Plane(const Vector2& size, int cellsX, int cellsZ) {
  return MeshBuilder().AddPlane(size, cellsX, cellsZ).Build("Plane");
}

}  // namespace engine
