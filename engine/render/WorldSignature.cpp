/*
 * Turns the state that drawing reads into one growing run of bytes, so two frames can be told
 * apart by a plain byte compare. BuildViews clears the run, writes the screen, settings and
 * cameras, and marks where that part ends; AddWorld appends draws, shadow casters, lights and
 * particles behind it. AddWorld relies on the camera count BuildViews leaves. Object addresses go
 * in beside their values, so swapping an object for an equal one also counts as a change.
 */
#include "engine/render/WorldSignature.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"

namespace engine {

// Starts the signature over and writes the part SameViews compares. A false result leaves a
// partial run, with viewBytes_ still 0 and cameras_ not updated, so AddWorld should follow a true
// result only.
bool WorldSignature::BuildViews(const RenderPipeline& pipeline) {
  Clear();
  World& world = World::Current();
  Add(pipeline.screenWidth());
  Add(pipeline.screenHeight());

  const RenderSettings& s = world.Subsystem<RenderSettings>();
  for (const Color* c : {&s.skyTopColor, &s.skyHorizonColor, &s.skyGroundColor, &s.ambientLight, &s.fogColor}) {
    AddFloats(*c);
  }
  for (float f : {s.ambientIntensity, s.fogStartDistance, s.fogEndDistance, s.fogDensity, s.shadowDistance,
                  s.renderScale, s.drawDistance}) {
    AddFloats(f);
  }
  for (int i : {static_cast<int>(s.fog), static_cast<int>(s.fogMode), s.qualityLevel, static_cast<int>(s.shadows),
                s.shadowMapSize, s.anisotropicFiltering, s.antiAliasing, s.particleBudget}) {
    Add(i);
  }

  int cameras = 0;
  for (const Camera* c : pipeline.cameras()) {
    if (!c->isActiveAndEnabled()) continue;
    for (const ImageEffect* e : c->gameObject()->GetComponents<ImageEffect>()) {
      // One active effect on an enabled camera is enough to give up; a disabled camera's effects
      // are never looked at.
      if (e->isActiveAndEnabled()) return false;
    }
    ++cameras;
    Add(c);
    AddFloats(c->worldToCameraMatrix());
    AddFloats(c->projectionMatrix());
    AddFloats(c->pixelRect());
    AddFloats(c->depth);
    Add(static_cast<int>(c->clearFlags));
    AddFloats(c->backgroundColor);
  }
  Add(cameras);
  cameras_ = cameras;
  // Whatever AddWorld appends lies past this mark, so the views can be compared alone.
  viewBytes_ = bytes_.size();
  return true;
}

namespace {
// Far enough from a camera that no caster's shadow reaches what it sees,
// in shadow distances: the sun's map covers about two of them across.
constexpr float kShadowReach = 3.0f;
}  // namespace

// A missing mesh is recorded as a null pointer and ends the entry. All material slots are walked
// here, so a renderer needs one call, not one per sub-mesh. `animated` is raised for water and
// never lowered.
void WorldSignature::AddRenderer(const MeshRenderer& r, const Matrix4& localToWorld, bool& animated) {
  const Mesh* mesh = r.mesh();
  Add(&r);
  Add(mesh);
  if (!mesh) return;
  Add(mesh->revision());
  Add(mesh->vertexCount());
  AddFloats(localToWorld);
  // Two flags in one int: casting alone gives 1, receiving alone 2, both 3.
  Add(static_cast<int>(r.castShadows) | static_cast<int>(r.receiveShadows) << 1);
  Add(r.materialCount());
  for (int slot = 0; slot < r.materialCount(); ++slot) AddMaterial(r.sharedMaterialAt(slot), animated);
}

void WorldSignature::AddMaterial(const Material* m, bool& animated) {
  Add(m);
  if (!m) return;
  Add(static_cast<int>(m->shader));
  animated = animated || m->shader == ShaderKind::Water;
  Add(m->renderQueue());
  AddFloats(m->color);
  AddFloats(m->emissionColor);
  AddFloats(m->mainTextureOffset);
  AddFloats(m->mainTextureScale);
  const Texture* texture = m->mainTexture.get();
  Add(texture);
  // The pixels are not read; a changed image shows up through its revision.
  if (texture) Add(texture->revision);
}

void WorldSignature::AddWorld(const RenderPipeline& pipeline) {
  // Nothing is drawn without a camera.
  if (cameras_ == 0) return;
  World& world = World::Current();
  const RenderSettings& s = world.Subsystem<RenderSettings>();
  bool animated = false;
  std::vector<Vector3> eyes;
  for (const Camera* c : pipeline.cameras()) {
    if (!c->isActiveAndEnabled()) continue;
    eyes.push_back(c->transform()->position());
    pipeline.BuildFrame(*c, frame_);
    Add(frame_.draws.size());
    const MeshRenderer* last = nullptr;
    for (const CameraFrame::Draw& d : frame_.draws) {
      if (!d.renderer) {
        // A cell of merged static renderers: built again whenever one of them changes.
        Add(d.mesh);
        Add(d.mesh->revision());
        AddMaterial(d.material, animated);
        continue;
      }
      if (d.renderer == last) continue;  // its material slots come together
      last = d.renderer;
      AddRenderer(*d.renderer, d.localToWorld, animated);
    }
  }
  bool sunShadows = false;
  for (const Light* l : pipeline.lights()) {
    sunShadows = sunShadows || (l->isActiveAndEnabled() && l->type == LightType::Directional && l->shadows);
  }
  if (sunShadows && s.shadows != ShadowQuality::None && s.shadowMapSize > 0 && s.shadowDistance > 0) {
    // With a shadow distance of 50 and a draw distance of 40, reach is 40 * 3 = 120; a caster
    // whose extents have length 5 then counts up to 125 from an eye.
    const float reach = std::min(s.shadowDistance, s.drawDistance) * kShadowReach;
    for (const MeshRenderer* r : pipeline.renderers()) {
      if (!r->castShadows || !r->isActiveAndEnabled() || !r->mesh()) continue;
      const Bounds& box = r->WorldBounds(*r->mesh());
      const float within = reach + glm::length(box.extents);
      for (const Vector3& eye : eyes) {
        if (glm::length(box.center - eye) > within) continue;
        AddRenderer(*r, r->transform()->localToWorldMatrix(), animated);
        // One near eye is enough, so this loop writes a caster once however many cameras it is
        // near.
        break;
      }
    }
  }
  for (const Light* l : pipeline.lights()) {
    if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
    Add(l);
    Add(static_cast<int>(l->type));
    AddFloats(l->color);
    AddFloats(l->intensity);
    AddFloats(l->range);
    Add(static_cast<int>(l->shadows));
    AddFloats(l->transform()->localToWorldMatrix());
  }
  // Every live system, seen by the cameras or not (the last BuildFrame has them all).
  Add(frame_.particleCount);
  for (const ParticleSystem* ps : frame_.particles) {
    Add(ps);
    if (const RenderPipeline::ParticleLook look = pipeline.particleLook()) look(*ps, bytes_);
  }
  // Water moves with the game clock.
  if (animated) AddFloats(world.time().time);
}

}  // namespace engine
