/*
 * Swaps the shared mesh for a private copy once; setting sharedMesh makes the next call copy
 * again.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
  if (!ownCopy_) {
    auto copy = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
    copy->name += " (Instance)";
    mesh_ = std::move(copy);
    ownCopy_ = true;
  }
  return mesh_;
}

}  // namespace engine
