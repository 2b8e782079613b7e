#pragma once
// Draws its object's MeshFilter mesh: material slot i paints sub-mesh i (a
// mesh with fewer sub-meshes draws its last one again with the extra
// materials). sharedMaterial() is the material as shared with other objects;
// material() and materials() give this renderer copies of its own on first
// use, so one hurdle turning red leaves every other hurdle alone.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;
class MeshFilter;

class MeshRenderer : public Behaviour {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Material> material) { sharedMaterial(std::move(material)); }

  bool castShadows = true;
  bool receiveShadows = true;
  // Never moves or changes mesh or material once drawn (a course's ground,
  // roads, still decorations): drawn merged with other static renderers
  // near it. Set it before the renderer's first frame. One that changes
  // after all is drawn on its own from then on.
  bool isStatic = false;

  // The first slot.
  std::shared_ptr<Material> sharedMaterial() const { return slots_.empty() ? nullptr : slots_[0].material; }
  void sharedMaterial(std::shared_ptr<Material> value);
  std::vector<std::shared_ptr<Material>> sharedMaterials() const;
  void sharedMaterials(const std::vector<std::shared_ptr<Material>>& value);

  // This renderer's own copy of the first slot's material, made on first use.
  Material* material();
  void material(std::shared_ptr<Material> value) { sharedMaterial(std::move(value)); }
  // Own copies of every slot.
  std::vector<Material*> materials();
  int materialCount() const { return static_cast<int>(slots_.size()); }
  // Slot `slot` as drawn (own copy or shared), without copying; null past the end.
  const Material* sharedMaterialAt(int slot) const {
    return slot >= 0 && slot < materialCount() ? slots_[slot].material.get() : nullptr;
  }

  // The mesh drawn, from the MeshFilter on the same object (null if none).
  const Mesh* mesh() const;
  // World-space box around the drawn mesh.
  Bounds bounds() const;
  // The same box for `drawn` (this renderer's mesh), worked out again only
  // when the pose or the mesh's own box changed: culling asks every frame.
  const Bounds& WorldBounds(const Mesh& drawn) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Slot {
    std::shared_ptr<Material> material;
    bool own = false;
  };
  Material* OwnCopy(Slot& slot);

  std::vector<Slot> slots_;
  mutable Ref<MeshFilter> filter_;  // found on first use
  mutable Bounds worldBounds_;
  mutable Bounds boundsFrom_;  // the mesh's box it was made from
  mutable const Mesh* boundsMesh_ = nullptr;
  mutable uint64_t boundsPose_ = 0;
};

}  // namespace engine
