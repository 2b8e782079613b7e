#pragma once
// The render package: what the world looks like, as data the backends draw.
//   Camera        viewpoints, with their matrices and screen mapping
//   Light         the sun and lamps
//   MeshFilter, Mesh, MeshBuilder   geometry, built in code
//   MeshRenderer, Material          how each object's mesh is painted
//   ImageEffect, RenderTarget, RenderTargets, Graphics::Blit   post effects
//   RenderSettings                 sky, ambient, fog and the quality presets
// Texture and Sprite (image data) are shared with the UI.
//
// This subsystem is the frame's render step (after LateUpdate). It keeps the
// enabled cameras, lights and renderers, and each frame draws every enabled
// camera in order of depth: it culls the renderers to the camera's view and
// the quality's draw distance, orders the draws, and hands them to the
// backend. A camera with image effects is drawn into a temporary target
// first; its effects then run in component order, the last writing to the
// screen. The backend is the headless one until the app installs another.
#include <memory>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/render/CameraFrame.h"
#include "engine/render/RenderBackend.h"
#include "engine/core/RefList.h"
#include "engine/render/RenderTargetPool.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;

class RenderPipeline : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::RenderPipeline;
  RenderPipeline();
  ~RenderPipeline() override;

  void OnRender() override { Render(); }
  // Draws one frame (the render step calls this).
  void Render();

  // ---- screen -------------------------------------------------------------
  // The window's drawable size in pixels; headless runs keep 1920 x 1080.
  void SetScreenSize(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  RenderTarget& screen() { return *screen_; }

  RenderBackend& backend() { return *backend_; }
  void backend(std::unique_ptr<RenderBackend> value);
  RenderTargetPool& targets() { return pool_; }
  // Off for runs nobody watches (the game's --headless mode): frames still
  // begin and end, but no camera is culled or drawn and no image effect runs.
  bool drawsCameras() const { return drawsCameras_; }
  void drawsCameras(bool value) { drawsCameras_ = value; }

  // Copies `source` to `destination` through the backend; a blit to the
  // screen from an image effect lands in its camera's part of the screen.
  void Blit(const RenderTarget& source, RenderTarget& destination, const Material* material, int pass);

  // ---- what is drawn ------------------------------------------------------
  void Add(Camera* camera);
  void Remove(Camera* camera);
  void Add(Light* light);
  void Remove(Light* light);
  void Add(MeshRenderer* renderer);
  void Remove(MeshRenderer* renderer);
  // Enabled members, in the order they became enabled.
  std::vector<Camera*> cameras() const;
  std::vector<Light*> lights() const;
  std::vector<MeshRenderer*> renderers() const;

  // The particle package hands each frame its live particle systems through
  // this, so the renderer draws particles without depending on what moves them.
  using ParticleGatherer = void (*)(CameraFrame& out);
  void particleGatherer(ParticleGatherer gatherer) { particleGatherer_ = gatherer; }

  // Fills `out` with what `camera` sees this frame.
  void BuildFrame(const Camera& camera, CameraFrame& out) const;
  // The cameras drawn, and their draws, in the last frame.
  int lastFrameCameras() const { return lastCameras_; }
  int lastFrameDraws() const { return lastDraws_; }

 private:
  void DrawCamera(Camera& camera);

  std::unique_ptr<RenderBackend> backend_;
  RenderTargetPool pool_;
  // The sizes come first: screen_ is built from them.
  int screenWidth_ = 1920;
  int screenHeight_ = 1080;
  std::unique_ptr<RenderTarget> screen_;
  uint64_t frame_ = 0;

  RefList<Camera> cameras_;
  RefList<Light> lights_;
  RefList<MeshRenderer> renderers_;
  ParticleGatherer particleGatherer_ = nullptr;

  bool drawsCameras_ = true;
  CameraFrame frameScratch_;
  mutable std::vector<uint32_t> order_;  // BuildFrame's sort scratch
  mutable std::vector<CameraFrame::Draw> sorted_;
  bool inEffects_ = false;
  Vector4 effectViewport_{0, 0, 1, 1};
  int lastCameras_ = 0;
  int lastDraws_ = 0;
};

}  // namespace engine
