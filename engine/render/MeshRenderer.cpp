/*
 * Registers the renderer with the RenderPipeline while it is enabled, and answers what to paint,
 * with which materials and in which box. Slots hold shared materials until OwnCopy replaces one;
 * the mesh comes through the cached filter_, and WorldBounds caches its box.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderPipeline.h"

namespace engine {

void MeshRenderer::OnEnable() { World::Current().Subsystem<RenderPipeline>().Add(this); }

void MeshRenderer::OnDisable() {
  // With no pipeline in the world there is nothing to leave, so a null lookup is passed over.
  if (RenderPipeline* pipeline = World::Current().GetSubsystem<RenderPipeline>()) pipeline->Remove(this);
}

void MeshRenderer::sharedMaterial(std::shared_ptr<Material> value) {
  if (slots_.empty()) slots_.emplace_back();
  // Clears the own mark, so the next material() copies the new one; further slots stay as they
  // are.
  slots_[0] = {std::move(value), false};
}

std::vector<std::shared_ptr<Material>> MeshRenderer::sharedMaterials() const {
  std::vector<std::shared_ptr<Material>> out;
  for (const Slot& s : slots_) out.push_back(s.material);
  return out;
}

void MeshRenderer::sharedMaterials(const std::vector<std::shared_ptr<Material>>& value) {
  slots_.clear();
  for (const auto& m : value) slots_.push_back({m, false});
}

Material* MeshRenderer::OwnCopy(Slot& slot) {
  if (!slot.own) {
    // An empty slot gets a default material, so the result is never null.
    auto copy = slot.material ? std::make_shared<Material>(*slot.material) : std::make_shared<Material>();
    copy->name += " (Instance)";
    slot.material = std::move(copy);
    slot.own = true;
  }
  return slot.material.get();
}

Material* MeshRenderer::material() {
  if (slots_.empty()) slots_.emplace_back();
  return OwnCopy(slots_[0]);
}

std::vector<Material*> MeshRenderer::materials() {
  std::vector<Material*> out;
  for (Slot& s : slots_) out.push_back(OwnCopy(s));
  return out;
}

const Mesh* MeshRenderer::mesh() const {
  if (!filter_) filter_ = Ref<MeshFilter>(GetComponent<MeshFilter>());
  const MeshFilter* filter = filter_.Get();
  return filter ? filter->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  const Mesh* m = mesh();
  if (m) return WorldBounds(*m);
  // Without a mesh, a default box placed by the object's transform.
  return Bounds().Transformed(transform()->localToWorldMatrix());
}

const Bounds& MeshRenderer::WorldBounds(const Mesh& drawn) const {
  const Transform* t = transform();
  const Bounds& local = drawn.bounds();
  // The address alone would miss a mesh edited in place, so its local box is compared as well.
  if (boundsMesh_ != &drawn || boundsPose_ != t->poseVersion() || boundsFrom_.center != local.center ||
      boundsFrom_.extents != local.extents) {
    worldBounds_ = local.Transformed(t->localToWorldMatrix());  // reads the pose first
    boundsMesh_ = &drawn;
    boundsPose_ = t->poseVersion();
    boundsFrom_ = local;
  }
  return worldBounds_;
}

}  // namespace engine
