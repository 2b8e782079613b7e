#pragma once
// Builds meshes in code: the course's boxes and ramps, wheels, domes and
// ground, or anything merged from parts. Shapes are centred on their
// origin before the optional transform; each gets flat faces (smooth ones for
// the round sides), outward normals, uvs of 0..1 across each face and the
// current vertexColor. Later triangles can start a new sub-mesh, for a second
// material slot. The static shortcuts build one shape as a mesh of its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
 public:
  Color vertexColor = Color::white;

  // A wedge (ramp) rises along +Z: height 0 at the -Z end, size.y at +Z.
  MeshBuilder& AddBox(const Vector3& size, const Matrix4& transform = Matrix4(1.0f));
  MeshBuilder& AddWedge(const Vector3& size, const Matrix4& transform = Matrix4(1.0f));
  // Upright along Y; `segments` around (at least 3).
  MeshBuilder& AddCylinder(float radius, float height, int segments = 24, const Matrix4& transform = Matrix4(1.0f));
  // `segments` around (at least 3), `rings` from pole to pole (at least 2).
  MeshBuilder& AddSphere(float radius, int segments = 24, int rings = 16, const Matrix4& transform = Matrix4(1.0f));
  // In the XZ plane facing +Y, split into cells for vertex lighting and fog.
  MeshBuilder& AddPlane(const Vector2& size, int cellsX = 1, int cellsZ = 1, const Matrix4& transform = Matrix4(1.0f));
  // Every triangle of `mesh` into the current sub-mesh.
  MeshBuilder& Append(const Mesh& mesh, const Matrix4& transform = Matrix4(1.0f));

  // Raw access, untransformed; triangles as given.
  uint32_t AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Triangles added from now on go to a new sub-mesh.
  void BeginSubMesh();

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  size_t indexCount() const { return indices_.size(); }
  void Clear();
  std::shared_ptr<Mesh> Build(std::string name) const;

  static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1, 1, 1));
  static std::shared_ptr<Mesh> Wedge(const Vector3& size = Vector3(1, 1, 1));
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  static std::shared_ptr<Mesh> Plane(const Vector2& size = Vector2(10, 10), int cellsX = 1, int cellsZ = 1);

 private:
  struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color color;
  };

  void Begin(const Matrix4& transform);
  uint32_t Emit(const Vector3& position, const Vector3& normal, const Vector2& uv);
  // Winds the triangle so its front faces the way its vertex normals point.
  void Facing(uint32_t a, uint32_t b, uint32_t c);
  // Corners in the order bottom-left, bottom-right, top-right, top-left as
  // seen from the front.
  void Quad(const Vector3& bl, const Vector3& br, const Vector3& tr, const Vector3& tl, const Vector3& normal);
  static int AtLeast(int value, int minimum, const char* what);

  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<uint32_t> subMeshStarts_{0};
  Matrix4 transform_{1.0f};
  glm::mat3 normalMatrix_{1.0f};
};

}  // namespace engine
