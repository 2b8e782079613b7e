#pragma once
// Holds the mesh its object's MeshRenderer draws. Meshes are shared between
// filters; mesh() gives this filter a copy of its own on first use, so
// editing it leaves the other objects alone.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}

  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void sharedMesh(std::shared_ptr<Mesh> value) {
    mesh_ = std::move(value);
    ownCopy_ = false;
  }
  // This filter's own copy, made on first use (empty mesh if none is set).
  const std::shared_ptr<Mesh>& mesh();

 private:
  std::shared_ptr<Mesh> mesh_;
  bool ownCopy_ = false;
};

}  // namespace engine
