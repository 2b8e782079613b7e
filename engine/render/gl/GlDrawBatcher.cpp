/*
 * Sorts a frame's draws into batches and lays out their instance data so that a batch covers one
 * unbroken range of instances_. Build and BuildShadowCasters both start with Reset, pass opaque
 * draws through Group and end with Flush. Group only collects: instance data waits in scratch_,
 * and groups hold indexes into it until Flush copies the members side by side. The next build
 * replaces what batches() and instances() return.
 */
#include "engine/render/gl/GlDrawBatcher.h"

#include <cmath>
#include <cstring>

#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

// Pass is not compared, since the draws that reach Group all carry the Opaque pass. Textures
// compare by the object pointed at, so two materials holding the same texture can share a batch.
bool SameGroup(const GlDrawBatcher::Batch& a, const GlDrawBatcher::Batch& b) {
  const Texture* ta = a.texture ? a.texture->get() : nullptr;
  const Texture* tb = b.texture ? b.texture->get() : nullptr;
  return a.mesh == b.mesh && a.subMesh == b.subMesh && a.program == b.program && ta == tb &&
         a.mirrored == b.mirrored && a.lamps == b.lamps;
}

// Whether any of the lamps reaches into `box`.
bool LampsReach(const GlLightSet& lights, const Bounds& box) {
  for (int i = 0; i < lights.pointCount; ++i) {
    const Vector4& pr = lights.pointPositionRange[static_cast<size_t>(i)];
    // Clamping the lamp's centre to the box gives the box's closest point. A lamp at x = 5 with
    // range 3, beside a box ending at x = 3, is 2 away; 4 <= 9, so it reaches.
    const Vector3 nearest = glm::clamp(Vector3(pr), box.min(), box.max());
    const Vector3 d = nearest - Vector3(pr);
    if (glm::dot(d, d) <= pr.w * pr.w) return true;
  }
  return false;
}

}  // namespace

GlProgramId GlDrawBatcher::ProgramFor(const Material& m) {
  switch (m.shader) {
    case ShaderKind::Sky: return GlProgramId::SkyMesh;
    case ShaderKind::Water: return GlProgramId::Water;
    case ShaderKind::Unlit: return GlProgramId::Unlit;
    case ShaderKind::Transparent: return GlProgramId::Transparent;
    case ShaderKind::Lit: break;
  }
  // A lit material moved into the transparent queue blends as glass does.
  return m.transparent() ? GlProgramId::Transparent : GlProgramId::Lit;
}

GlDrawBatcher::Pass GlDrawBatcher::PassFor(const Material& m) {
  const int queue = m.renderQueue();
  // Overlay is tested before transparency, so a transparent material in an overlay queue still
  // lands in the overlay pass.
  if (queue >= RenderQueue::Overlay) return Pass::Overlay;
  if (m.transparent()) return Pass::Transparent;
  if (m.shader == ShaderKind::Sky || queue < RenderQueue::Background + 500) return Pass::Background;
  return Pass::Opaque;
}

void GlDrawBatcher::FillInstance(GlInstance& out, const Matrix4& model, const Material* m, bool receiveShadows) {
  for (int row = 0; row < 3; ++row) {
    // glm indexes by column first, so this transposes: the translation, model[3], ends up in
    // elements 3, 7 and 11.
    for (int column = 0; column < 4; ++column) out.model[row * 4 + column] = model[column][row];
  }
  const Color c = m ? m->color : Color::white;
  const Color e = m ? m->emissionColor : Color::black;
  const Vector2 scale = m ? m->mainTextureScale : Vector2(1, 1);
  const Vector2 offset = m ? m->mainTextureOffset : Vector2(0, 0);
  const float color[4] = {c.r, c.g, c.b, c.a};
  const float emission[4] = {e.r, e.g, e.b, receiveShadows ? 1.0f : 0.0f};
  const float uv[4] = {scale.x, scale.y, offset.x, offset.y};
  std::memcpy(out.color, color, sizeof color);
  std::memcpy(out.emission, emission, sizeof emission);
  std::memcpy(out.uvTransform, uv, sizeof uv);
}

// Groups come out in the order their first members arrived. With members {0, 2} and {1} and
// instances_ empty, the copies go in as 0, 2, 1 and the batches start at 0 and 2. scratch_ is
// kept, so indexes made later in the same build stay right.
void GlDrawBatcher::Flush() {
  for (Grouped& g : groups_) {
    g.batch.firstInstance = static_cast<int>(instances_.size());
    g.batch.instanceCount = static_cast<int>(g.members.size());
    for (int i : g.members) instances_.push_back(scratch_[static_cast<size_t>(i)]);
    batches_.push_back(g.batch);
  }
  groups_.clear();
}

void GlDrawBatcher::Group(const Batch& batch, const GlInstance& instance) {
  scratch_.push_back(instance);
  const int index = static_cast<int>(scratch_.size()) - 1;
  for (Grouped& g : groups_) {
    if (SameGroup(g.batch, batch)) {
      g.members.push_back(index);
      // Members of a group agree on `lamps`, so boxes that were never filled in do not mix with
      // real ones.
      g.batch.boundsMin = glm::min(g.batch.boundsMin, batch.boundsMin);
      g.batch.boundsMax = glm::max(g.batch.boundsMax, batch.boundsMax);
      return;
    }
  }
  groups_.push_back({batch, {index}});
}

void GlDrawBatcher::Reset() {
  batches_.clear();
  instances_.clear();
  groups_.clear();
  scratch_.clear();
}

void GlDrawBatcher::Build(const CameraFrame& frame, const GlLightSet* lights) {
  Reset();
  // Draws arrive ordered by queue; opaque runs are grouped, the rest kept in order.
  for (const CameraFrame::Draw& d : frame.draws) {
    if (!d.material || !d.mesh) continue;
    Batch b;
    b.pass = PassFor(*d.material);
    b.program = ProgramFor(*d.material);
    b.mesh = d.mesh;
    b.renderer = d.renderer;
    b.subMesh = d.subMesh;
    b.texture = d.material->mainTexture ? &d.material->mainTexture : nullptr;
    // Mirroring one axis makes the determinant negative; mirroring two turns it positive again,
    // and the faces wind the normal way.
    b.mirrored = glm::determinant(glm::mat3(d.localToWorld)) < 0;
    const bool lit =
        b.program == GlProgramId::Lit || b.program == GlProgramId::Transparent || b.program == GlProgramId::Water;
    if (lit && lights && lights->pointCount > 0) {
      const Bounds box = d.mesh->bounds().Transformed(d.localToWorld);
      b.lamps = LampsReach(*lights, box);
      if (b.lamps) {
        b.boundsMin = box.min();
        b.boundsMax = box.max();
      }
    }
    GlInstance instance;
    FillInstance(instance, d.localToWorld, d.material, !d.renderer || d.renderer->receiveShadows);
    if (b.pass != Pass::Opaque) {
      // Opaque draws seen so far must be emitted before this one. Flushing also closes their
      // groups, so opaque draws after it start new ones.
      Flush();
      b.firstInstance = static_cast<int>(instances_.size());
      b.instanceCount = 1;
      instances_.push_back(instance);
      batches_.push_back(b);
      continue;
    }
    Group(b, instance);
  }
  Flush();
}

// No material is read, so texture, pass and lamps keep their defaults and grouping comes down to
// mesh, sub-mesh and facing.
void GlDrawBatcher::BuildShadowCasters(const std::vector<CameraFrame::Draw>& draws) {
  Reset();
  for (const CameraFrame::Draw& d : draws) {
    if (!d.mesh) continue;
    Batch b;
    b.program = GlProgramId::ShadowDepth;
    b.mesh = d.mesh;
    b.renderer = d.renderer;
    b.subMesh = d.subMesh;
    b.mirrored = glm::determinant(glm::mat3(d.localToWorld)) < 0;
    GlInstance instance;
    FillInstance(instance, d.localToWorld, nullptr, false);
    Group(b, instance);
  }
  Flush();
}

}  // namespace engine
