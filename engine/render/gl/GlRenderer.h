#pragma once
// The OpenGL renderer of windowed runs: the only code besides the SDL
// platform that speaks GL. This header itself pulls in no GL, so the app and
// benchmarks can install and query the renderer.
//
//   GlRenderBackend      draws cameras and image-effect blits for the
//                        RenderPipeline (shadows, sky, instanced world,
//                        transparency, particles), into the world buffer
//   GlDrawBatcher        groups a camera's draws into instanced batches
//   GlLightSet           picks the sun and the lamps a camera's surfaces take
//   GlShadowMap          the sun's depth map and the box it covers
//   GlMeshCache, GlTextureCache, GlFramebuffer   GPU copies and buffers
//   GlStreamBuffer       vertex data sent anew each frame, in small pieces
//   GlParticleRenderer   billboards for live particles
//   GlUiRenderer         the UI pass: UiDrawListBuilder turns canvases into a
//                        UiDrawList, TextLayout and GlyphAtlas set the text
//   GlShaderLibrary, GlShader   every GLSL program (desktop 3.30 / ES 3.00)
//
// This subsystem ties them to the frame. Install puts the backend behind
// the pipeline and adds this subsystem after the UI's event system, so each
// frame runs: cameras and their effects (pipeline) -> canvas layout (event
// system) -> here: the world buffer onto the window, then the UI over it.
// What is then on the window's back buffer is the finished frame that
// ReadFrame and SaveScreenshot read, until the window swaps.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {

class GlRenderBackend;
class GlUiRenderer;
class World;

class GlRenderer : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::GlRenderer;
  // Texts without a font of their own use this one (from the asset root).
  static constexpr const char* kDefaultFont = "fonts/DejaVuSans-Bold";

  struct Stats {
    double submitMilliseconds = 0;  // CPU time from the pipeline's start to the last GL call
    int cameras = 0;
    int drawCalls = 0;  // world draw calls; an instanced batch counts once
    int instances = 0;
    int shadowCasters = 0;
    int particles = 0;
    int blits = 0;  // image-effect copies
    int worldWidth = 0;  // the world buffer's pixels (render scale)
    int worldHeight = 0;
    int samples = 0;        // MSAA samples of the world buffer
    int shadowMapSize = 0;  // 0: no shadows this frame
    int shadowMapsDrawn = 0;  // drawn afresh this frame; an unchanged map is kept
    int uiDrawCalls = 0;
    int uiVertices = 0;
  };

  // Needs the window's GL context to be current. Null with the reason when
  // the renderer cannot run on this GL.
  static GlRenderer* Install(World& world, std::string& error);
  ~GlRenderer() override;

  // Hands the pipeline back its headless backend and frees every GL object;
  // call while the GL context still exists. The world then draws nothing.
  void Shutdown();

  void OnInput() override;
  void OnRender() override;

  const Stats& stats() const { return stats_; }
  bool running() const { return backend_ != nullptr; }
  const std::string& rendererName() const { return rendererName_; }

  // A software renderer (Mesa's llvmpipe and the like) draws here; it then
  // skips antialiasing, anisotropic and trilinear filtering, keeps the
  // shadow map to 1024 texels a side and lights lamps its own way (the
  // README's Rendering section), unless the limits are switched off: then
  // it draws as a GPU would.
  bool softwareRenderer() const;
  void softwareLimits(bool on);
  // Off: the sun's shadow map is drawn every frame, even when nothing in it
  // moved (benchmarks).
  void shadowCache(bool on);

  // Blocks until the GPU has finished every command given so far (benchmarks).
  void WaitForGpu() const;

  // The finished frame (UI included) as RGB, top row first.
  bool ReadFrame(std::vector<uint8_t>& rgb, int& width, int& height) const;
  // Writes the finished frame as a PNG, making missing folders; false with
  // the reason. The file appears whole or not at all.
  bool SaveScreenshot(const std::filesystem::path& file, std::string& error) const;

  GlRenderer();  // made by Install

 private:
  GlRenderBackend* backend_ = nullptr;  // owned by the pipeline
  std::unique_ptr<GlUiRenderer> ui_;
  Stats stats_;
  std::string rendererName_;
  int width_ = 1, height_ = 1;
};

}  // namespace engine
