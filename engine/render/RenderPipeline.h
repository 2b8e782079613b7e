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
// backend. Renderers marked static are drawn from merged cells (StaticBatcher). A camera with image effects is drawn into a temporary target
// first; its effects then run in component order, the last writing to the
// screen. The backend is the headless one until the app installs another.
//
// A world that stands still is drawn once. While the cameras stand, each
// frame's WorldSignature (all that drawing reads) is compared with the last
// one's: the second frame in a row that looks the same is drawn and kept by
// the backend, and the frames after it that still look the same are not
// drawn; the backend shows the kept picture (the UI goes over it as usual).
// A screen without cameras is the same frame after frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/render/CameraFrame.h"
#include "engine/render/RenderBackend.h"
#include "engine/core/RefList.h"
#include "engine/render/RenderTargetPool.h"
#include "engine/render/StaticBatcher.h"
#include "engine/render/WorldSignature.h"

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
  // And this appends what a system's particles look like (where, how large,
  // what colour) as bytes, so a still world is told from one that moves.
  using ParticleLook = void (*)(const ParticleSystem& system, std::vector<uint8_t>& out);
  void particleLook(ParticleLook look) { particleLook_ = look; }
  ParticleLook particleLook() const { return particleLook_; }

  // The merged cells the static renderers are drawn from.
  const StaticBatcher& statics() const { return statics_; }
  // Fills `out` with what `camera` sees this frame.
  void BuildFrame(const Camera& camera, CameraFrame& out) const;
  // Whether a still world may be shown from the backend's kept picture (on).
  void keepsStillWorld(bool on) { keepsStillWorld_ = on; }
  // The last frame showed the kept picture of a world that stood still.
  bool lastFrameKept() const { return lastFrameKept_; }
  // The cameras drawn, and their draws, in the last frame.
  int lastFrameCameras() const { return lastCameras_; }
  int lastFrameDraws() const { return lastDraws_; }

 private:
  void DrawCamera(Camera& camera);
  enum class Stillness { Draw, DrawAndKeep, ShowKept };
  Stillness Still();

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
  // Static renderers drawn from merged cells; brought up to date as a frame is culled.
  mutable StaticBatcher statics_;
  ParticleGatherer particleGatherer_ = nullptr;
  ParticleLook particleLook_ = nullptr;

  bool drawsCameras_ = true;
  CameraFrame frameScratch_;
  mutable std::vector<uint32_t> order_;  // BuildFrame's sort scratch
  mutable std::vector<CameraFrame::Draw> sorted_;
  bool inEffects_ = false;
  Vector4 effectViewport_{0, 0, 1, 1};
  bool keepsStillWorld_ = true;
  bool lastFrameKept_ = false;
  bool drawnKept_ = false;  // the backend holds the picture kept_ describes
  WorldSignature kept_, last_, next_;
  int lastCameras_ = 0;
  int lastDraws_ = 0;
};

}  // namespace engine
