/*
 * Runs the frame: Render asks Still whether the backend's kept picture will do, and otherwise
 * draws the active cameras by depth. For each, BuildFrame culls and sorts the world into a
 * CameraFrame, which goes to the backend directly or by way of image effects in pooled targets.
 * Still and Render share the signatures: next_ is this frame's until it is swapped into last_, and
 * kept_ describes the picture the backend holds. frameScratch_, order_ and sorted_ are reused from
 * camera to camera, so one frame's data must be used before the next is built.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

// Anything drawn before the opaque world (the sky dome) ignores the draw
// distance.
constexpr int kDistanceCulledFrom = RenderQueue::Background + 500;

}  // namespace

// The screen takes its id from pool_, which therefore has to be declared before it as well.
RenderPipeline::RenderPipeline()
    : backend_(std::make_unique<HeadlessRenderBackend>()),
      screen_(std::make_unique<RenderTarget>(pool_.NewId(), screenWidth_, screenHeight_, 24,
                                             RenderTextureFormat::Default)) {}

// Done in the body, while backend_ still exists to be told of the freed targets.
RenderPipeline::~RenderPipeline() { pool_.Clear(backend_.get()); }

void RenderPipeline::backend(std::unique_ptr<RenderBackend> value) {
  // The targets belong to the old backend, so the pool is emptied before that one is replaced.
  pool_.Clear(backend_.get());
  backend_ = value ? std::move(value) : std::make_unique<HeadlessRenderBackend>();
}

void RenderPipeline::SetScreenSize(int width, int height) {
  // A window reported as 0 x 0 still gets a 1 x 1 target.
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == screenWidth_ && height == screenHeight_) return;
  screenWidth_ = width;
  screenHeight_ = height;
  // Resizing makes a new target with a new id; the native handle has to be carried over by hand.
  const uintptr_t handle = screen_->nativeHandle;
  screen_ = std::make_unique<RenderTarget>(pool_.NewId(), width, height, 24, RenderTextureFormat::Default);
  screen_->nativeHandle = handle;
}

void RenderPipeline::Add(Camera* camera) { cameras_.Add(camera); }
void RenderPipeline::Remove(Camera* camera) { cameras_.Remove(camera); }
void RenderPipeline::Add(Light* light) { lights_.Add(light); }
void RenderPipeline::Remove(Light* light) { lights_.Remove(light); }
void RenderPipeline::Add(MeshRenderer* renderer) {
  renderers_.Add(renderer);
  // Goes into both lists whether static or not; BuildFrame asks statics_ which renderers its cells
  // stand for.
  statics_.Add(renderer);
}
void RenderPipeline::Remove(MeshRenderer* renderer) {
  renderers_.Remove(renderer);
  statics_.Remove(renderer);
}
std::vector<Camera*> RenderPipeline::cameras() const { return cameras_.Live(); }
std::vector<Light*> RenderPipeline::lights() const { return lights_.Live(); }
std::vector<MeshRenderer*> RenderPipeline::renderers() const { return renderers_.Live(); }

// ---- culling ----------------------------------------------------------------

void RenderPipeline::BuildFrame(const Camera& camera, CameraFrame& out) const {
  out.camera = &camera;
  out.view = camera.worldToCameraMatrix();
  out.projection = camera.projectionMatrix();
  out.draws.clear();
  out.lights.clear();
  out.particles.clear();
  out.particleCount = 0;

  const Frustum frustum = Frustum::FromMatrix(out.projection * out.view);
  const Vector3 eye = camera.transform()->position();
  const RenderSettings& settings = World::Current().Subsystem<RenderSettings>();
  const float reach = std::min(camera.farClipPlane, settings.drawDistance);
  const float reach2 = reach * reach;

  // Comes before Covers and cells(), which answer from what this brings up to date.
  statics_.Update();
  renderers_.ForEach([&](const MeshRenderer* r) {
    // A covered renderer is drawn as part of its cell; without this test it would be drawn twice.
    if (!r->isActiveAndEnabled() || statics_.Covers(*r)) return;
    const Mesh* mesh = r->mesh();
    if (!mesh || mesh->subMeshCount() == 0 || mesh->vertexCount() == 0) return;
    const Bounds& box = r->WorldBounds(*mesh);
    if (!frustum.Intersects(box)) return;
    const Matrix4& model = r->transform()->localToWorldMatrix();
    // The draw distance is measured to the box, so a large object stays while part of it is in
    // reach; sorting uses the centre.
    const bool far = box.SqrDistance(eye) > reach2;
    float distance = glm::length(box.center - eye);
    if (std::isnan(distance)) distance = 0.0f;  // a broken pose must not break the sort's order
    const float groundArea = StaticBatcher::GroundArea(box);
    for (int slot = 0; slot < r->materialCount(); ++slot) {
      const Material* m = r->sharedMaterialAt(slot);
      if (!m) continue;
      const int queue = m->renderQueue();
      if (far && queue >= kDistanceCulledFrom) continue;
      const int subMesh = std::min(slot, mesh->subMeshCount() - 1);
      // From queue 2500 up the area is zeroed, which leaves blended draws of one queue ordered by
      // distance alone.
      out.draws.push_back({r, mesh, m, subMesh, model, distance, queue, queue < 2500 ? groundArea : 0.0f});
    }
  });
  for (const StaticBatcher::Cell& cell : statics_.cells()) {
    if (!cell.mesh || !cell.material || !frustum.Intersects(cell.bounds)) continue;
    const float nearest2 = cell.bounds.SqrDistance(eye);
    if (nearest2 > reach2) continue;  // merged materials are all opaque
    const float distance = glm::length(cell.bounds.center - eye);
    constexpr float kFar2 = StaticBatcher::kFarDistance * StaticBatcher::kFarDistance;
    // The coarser mesh is used only when the whole cell lies beyond kFarDistance, and only if the
    // cell has one.
    const Mesh* drawn = cell.far && nearest2 > kFar2 ? cell.far.get() : cell.mesh.get();
    // Cells belong to no single renderer and take no further transform: hence the null and the
    // identity matrix.
    out.draws.push_back({nullptr, drawn, cell.material, 0, Matrix4(1.0f), std::isnan(distance) ? 0.0f : distance,
                         cell.material->renderQueue(), cell.groundArea});
  }
  // Sorted by index rather than moving the large draws; ties keep the order found.
  order_.resize(out.draws.size());
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<uint32_t>(i);
  const std::vector<CameraFrame::Draw>& draws = out.draws;
  // Within a queue the smaller ground area goes first, whatever the distance: an area of 4 at 90
  // units is drawn before an area of 900 at 10. Distance decides only between equal areas.
  std::sort(order_.begin(), order_.end(), [&draws](uint32_t ia, uint32_t ib) {
    const CameraFrame::Draw& a = draws[ia];
    const CameraFrame::Draw& b = draws[ib];
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.groundArea != b.groundArea) return a.groundArea < b.groundArea;
    // Opaque near to far saves overdraw; blended far to near looks right.
    if (a.distance != b.distance) return a.queue < 2500 ? a.distance < b.distance : a.distance > b.distance;
    return ia < ib;
  });
  sorted_.clear();
  for (uint32_t i : order_) sorted_.push_back(draws[i]);
  // Swapping leaves the old buffer in sorted_ for the next sort to reuse.
  out.draws.swap(sorted_);

  lights_.ForEach([&](const Light* l) {
    if (l->isActiveAndEnabled() && l->intensity > 0) out.lights.push_back(l);
  });
  if (particleGatherer_) particleGatherer_(out);
}

// ---- frame ------------------------------------------------------------------

RenderPipeline::Stillness RenderPipeline::Still() {
  // When the picture cannot be kept or compared, both memories are dropped, so a later still spell
  // starts from nothing.
  if (!drawsCameras_ || !keepsStillWorld_ || !backend_->CanKeepWorld() || !next_.BuildViews(*this)) {
    last_.Clear();
    drawnKept_ = false;
    return Stillness::Draw;
  }
  // Moving cameras (a run) see a world that moves: it is not looked at.
  if (next_.SameViews(last_)) next_.AddWorld(*this);
  Stillness still = Stillness::Draw;
  // Say the cameras stop at frame 1 and the world stands still. Frame 1 records the views only,
  // and frame 2 adds the world and so differs: both are plain draws. Frame 3 equals frame 2 and is
  // drawn and kept; frame 4 equals kept_ and is shown.
  if (drawnKept_ && next_ == kept_) still = Stillness::ShowKept;
  else if (next_ == last_) still = Stillness::DrawAndKeep;
  std::swap(last_, next_);
  return still;
}

void RenderPipeline::Render() {
  ++frame_;
  lastCameras_ = 0;
  lastDraws_ = 0;
  lastFrameKept_ = false;
  Stillness still = Still();
  if (still == Stillness::ShowKept) {
    if (backend_->ShowKeptWorld(*screen_)) {
      lastFrameKept_ = true;
      // A frame that shows the kept picture still counts as a frame for the pool.
      pool_.EndFrame(frame_, backend_.get());
      return;
    }
    still = Stillness::DrawAndKeep;  // it holds none after all: drawn, and kept this time
  }
  backend_->BeginFrame(*screen_);
  if (drawsCameras_) {
    // A copy of the list, so effects that switch cameras on or off do not disturb the loop.
    // Cameras of equal depth keep the order they were enabled in.
    std::vector<Camera*> order = cameras();
    std::stable_sort(order.begin(), order.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* camera : order) {
      // An effect of an earlier camera may have switched this one off.
      if (camera->isActiveAndEnabled()) DrawCamera(*camera);
    }
  }
  backend_->EndFrame(*screen_);
  if (still == Stillness::DrawAndKeep) {
    drawnKept_ = backend_->KeepWorld(*screen_);
    // Still has already swapped, so last_ is the signature of the frame just drawn. If keeping
    // failed, the next equal frame tries again.
    if (drawnKept_) kept_ = last_;
  } else if (still == Stillness::Draw) {
    drawnKept_ = false;  // drawn over
  }
  pool_.EndFrame(frame_, backend_.get());
}

void RenderPipeline::DrawCamera(Camera& camera) {
  BuildFrame(camera, frameScratch_);
  ++lastCameras_;
  lastDraws_ += static_cast<int>(frameScratch_.draws.size());
  const Vector4 viewport = camera.pixelRect();

  std::vector<ImageEffect*> effects;
  // Inactive effects are sorted out first because the last one in the list has to be the one that
  // writes to the screen.
  for (ImageEffect* e : camera.gameObject()->GetComponents<ImageEffect>()) {
    if (e->isActiveAndEnabled()) effects.push_back(e);
  }
  if (effects.empty()) {
    backend_->DrawCamera(frameScratch_, *screen_, viewport);
    return;
  }
  // Effects work at the resolution the world is drawn at.
  const float scale = std::clamp(World::Current().Subsystem<RenderSettings>().renderScale, 0.1f, 2.0f);
  // A 960 x 1080 viewport at scale 0.75 gives 720 x 810; rounding never goes below one pixel.
  const int w = std::max(1, static_cast<int>(std::lround(viewport.z * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(viewport.w * scale)));
  RenderTarget* source = pool_.Get(w, h, 24, RenderTextureFormat::Default);
  backend_->DrawCamera(frameScratch_, *source, Vector4(0, 0, w, h));
  // Blit reads these two while the effects run, to place the last one's output in this camera's
  // viewport.
  inEffects_ = true;
  effectViewport_ = viewport;
  for (size_t i = 0; i < effects.size(); ++i) {
    const bool last = i + 1 == effects.size();
    // With three effects the picture goes from source to A, A to B, and B to the screen. Each
    // source is released once read, so at most two pooled targets are held here; the screen ends
    // up in source but is never released.
    RenderTarget* destination = last ? screen_.get() : pool_.Get(w, h, 0, RenderTextureFormat::Default);
    effects[i]->OnRenderImage(*source, *destination);
    pool_.Release(source);
    source = destination;
  }
  inEffects_ = false;
}

void RenderPipeline::Blit(const RenderTarget& source, RenderTarget& destination, const Material* material, int pass) {
  // The screen is recognised by address. Outside the effects a blit to it covers all of it, as
  // with other targets.
  const bool toScreen = &destination == screen_.get();
  const Vector4 viewport = toScreen && inEffects_
                               ? effectViewport_
                               : Vector4(0, 0, destination.width(), destination.height());
  backend_->Blit(source, destination, viewport, material, pass);
}

}  // namespace engine
