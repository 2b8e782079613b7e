#pragma once
// The OpenGL 3.3 forward renderer behind the RenderPipeline: it draws each
// camera's frame and the image effects' blits. Per camera: the sun's shadow
// map (when the sun casts shadows and the quality has them; kept as it is
// while nothing in it moves), the clear or the sky gradient, the opaque
// world in instanced batches, sky meshes, transparent surfaces back to
// front, particles, and the overlay queue.
//
// A software renderer (llvmpipe) shades on the CPU: it works through both
// sides of every branch and every loop at least once, reads uniforms by an
// index known only per pixel lane by lane, and does the vertex work on the
// calling thread. With the software limits on, such a renderer gets a
// smaller shadow map, no antialiasing or anisotropy, lamps written out per
// batch instead of looked up per tile (large flat pieces take them only
// where the lamps shine), and the frame handed to its threads in parts.
//
// The world is drawn into a world buffer: the window itself when the
// quality draws at full resolution without antialiasing, else an off-screen
// buffer at the render scale with the quality's MSAA samples, which
// PresentWorld resolves and stretches onto the window before the UI goes on
// top at full resolution. The quality values of RenderSettings (shadow map
// size, anisotropy, render scale, antialiasing, draw distance) are read at
// the start of every frame, so a change of level shows in the next one.
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlDrawBatcher.h"
#include "engine/render/gl/GlFramebuffer.h"
#include "engine/render/gl/GlLightSet.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlParticleRenderer.h"
#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/GlShadowMap.h"
#include "engine/render/gl/GlStreamBuffer.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/LightTileGrid.h"

namespace engine {

class Camera;
class RenderSettings;

class GlRenderBackend : public RenderBackend {
 public:
  struct Stats {
    int cameras = 0;
    int drawCalls = 0;     // instanced calls count once
    int instances = 0;
    int triangles = 0;     // of the cameras' draws, every instance counted
    int shadowCasters = 0;
    int shadowTriangles = 0;  // drawn into the shadow map (0 when it was kept)
    int particles = 0;
    int blits = 0;
    int worldWidth = 0;    // the world buffer's pixels
    int worldHeight = 0;
    int samples = 0;
    int shadowMapSize = 0;  // 0: no shadows drawn this frame
    int shadowMapsDrawn = 0;  // maps drawn afresh; one that would not change is kept
  };
  // Largest shadow map on a software renderer (with the limits on).
  static constexpr int kSoftwareShadowMapSize = 1024;
  // A software renderer is handed the camera's draws in parts of about this
  // many triangles, so its threads draw while this one is still submitting.
  static constexpr int kSoftwareFlushTriangles = 2500;
  // A lamp batch of at most this many triangles that reaches past the lamps'
  // part of the screen is drawn in parts there: with the lamps' code only
  // where they shine (software renderers).
  static constexpr int kSoftwareSplitTriangles = 64;

  // Needs a current GL 3.3 context. Null with the reason when a program
  // does not build.
  static std::unique_ptr<GlRenderBackend> Create(std::string& error);
  ~GlRenderBackend() override;

  void BeginFrame(RenderTarget& screen) override;
  void DrawCamera(const CameraFrame& frame, RenderTarget& target, const Vector4& viewport) override;
  void Blit(const RenderTarget& source, RenderTarget& destination, const Vector4& viewport, const Material* material,
            int pass) override;
  void EndFrame(RenderTarget& screen) override;
  void TargetFreed(RenderTarget& target) override;
  // The world's picture is kept in the world buffer, or, when the world was
  // drawn straight onto the window, copied aside before the UI goes on.
  bool CanKeepWorld() const override { return true; }
  bool KeepWorld(RenderTarget& screen) override;
  bool ShowKeptWorld(RenderTarget& screen) override;
  // This frame shows the kept world instead of drawing it.
  bool showsKeptWorld() const { return showsKept_; }

  // Puts the world buffer on the window's frame buffer (nothing to do when
  // the world was drawn there directly).
  void PresentWorld(int windowWidth, int windowHeight);

  const Stats& stats() const { return stats_; }
  GlTextureCache& textures() { return textures_; }
  // The program with these shadows and fog compiled in (built on first use).
  const GlShader& program(GlProgramId id, GlShaderVariant variant = {});
  // Software renderers (Mesa's llvmpipe and the like) draw within the limits
  // above unless this is switched off.
  bool softwareRenderer() const { return software_; }
  void softwareLimits(bool on) { softwareLimits_ = on; }
  // Whether an unchanged shadow map is kept rather than drawn again (on).
  void shadowCache(bool on) { shadowCache_ = on; }
  static bool IsSoftwareRenderer(const std::string& glRendererName);
  GLuint emptyVertexArray() const { return emptyVao_; }
  uint64_t frame() const { return frame_; }
  // When the pipeline began this frame.
  std::chrono::steady_clock::time_point frameStart() const { return frameStart_; }

 private:
  struct Target {
    GLuint framebuffer = 0;
    GLuint texture = 0;  // sampleable colour, 0 for the window or MSAA
    int width = 1, height = 1;
    float scale = 1;  // target pixels per pipeline pixel (the world buffer's render scale)
  };
  struct FogState {
    int mode = 0;  // FOG_MODE of the shaders
    Vector4 params{0};
    Vector2 fade{1e9f, 2e9f};
    Vector3 color{0};
  };

  // What one camera's drawing works with, made once per camera.
  struct CameraPass {
    CameraPass(const CameraFrame& frame, const RenderSettings& settings);
    const CameraFrame& frame;
    const Camera& cam;
    const RenderSettings& settings;
    Vector3 eye;
    GlLightSet lights;
    Matrix4 viewProjection;
    GlShadowMap::Fitted fitted;
    int shadowMode = 0;  // SHADOW_MODE of the shaders: 0 none, 1 hard, 2 soft
    Target target;
    glm::ivec4 viewportPixels{0};  // in the target's pixels
    bool writtenOutLamps = false;
    glm::ivec4 lampRect{0};  // the part of the viewport the lamps reach (written-out lamps); empty without
    FogState fog;
    int particleCount = 0;
    bool particlesDrawn = false;
    bool skyDrawn = false;
    std::vector<const GlShader*> ready;  // programs that have this camera's uniforms
    const GlShader* current = nullptr;
    int unflushed = 0;  // triangles since the last flush
  };

  GlRenderBackend() = default;
  void ApplyQuality(const RenderSettings& settings, const RenderTarget& screen);
  Target Resolve(const RenderTarget& target);
  void BindTarget(const Target& target, const Vector4& viewport);
  bool DrawShadowMap(const CameraFrame& frame, const GlLightSet& lights, const RenderSettings& settings,
                     GlShadowMap::Fitted& fitted);
  // The steps of DrawCamera, in order.
  int DrawSunShadows(CameraPass& pass);  // the shaders' shadow mode
  void ClearCamera(CameraPass& pass);
  static glm::ivec4 LampRect(const GlLightSet& lights, const Matrix4& viewProjection, const glm::ivec4& viewportPixels);
  void DrawBatches(CameraPass& pass);
  void BeginBatchPass(CameraPass& pass, GlDrawBatcher::Pass batchPass);
  void UseSurfaceProgram(CameraPass& pass, const GlDrawBatcher::Batch& batch, int lamps);
  void DrawSurfaceBatch(CameraPass& pass, const GlDrawBatcher::Batch& batch);
  void DrawParticles(CameraPass& pass);
  void DrawSkyBehind(CameraPass& pass);
  void EndCamera();
  void DrawSky(const CameraFrame& frame, const GlLightSet& lights, const RenderSettings& settings, bool behindWorld);
  void SetSurfaceUniforms(const GlShader& shader, const CameraFrame& frame, const GlLightSet& lights,
                          const RenderSettings& settings, const FogState& fog, const GlShadowMap::Fitted* shadow,
                          int shadowMode);
  // Returns the triangles it drew; the batch's instances are in `instances`.
  int DrawBatch(const GlDrawBatcher::Batch& batch, const GlStreamBuffer& instances, bool textured);
  int Triangles(const GlDrawBatcher::Batch& batch);
  void UploadLightTiles(const GlLightSet& lights, const Matrix4& viewProjection, const Target& target,
                        const Vector4& viewport);
  bool FirstCameraClearsScreen() const;
  static FogState FogFor(const Camera& camera, const RenderSettings& settings);
  void BindEffectInputs(const GlShader& shader, const Material* material, GLuint source);
  void WarnOnce(const std::string& key, const std::string& message);

  std::array<std::array<std::unique_ptr<GlShader>, GlShaderVariant::kCount>, kGlProgramCount> programs_;
  std::array<std::array<bool, GlShaderVariant::kCount>, kGlProgramCount> failedVariants_{};
  bool software_ = false;
  bool softwareLimits_ = true;
  bool toldLimits_ = false;
  LightTileGrid tiles_;
  GLuint lightTiles_ = 0;
  Vector2 tileOrigin_{0, 0};
  GlMeshCache meshes_;
  GlTextureCache textures_;
  GlDrawBatcher batcher_;
  GlDrawBatcher shadowBatcher_;
  std::unique_ptr<GlParticleRenderer> particles_;
  GlShadowMap shadowMap_;
  std::unordered_map<uint32_t, std::unique_ptr<GlFramebuffer>> targets_;
  std::unique_ptr<GlFramebuffer> world_;
  std::unique_ptr<GlFramebuffer> resolve_;
  std::unique_ptr<GlFramebuffer> kept_;  // the window's world, copied aside
  bool keptValid_ = false;  // the world buffer or kept_ holds the last kept world
  bool showsKept_ = false;
  const RenderTarget* screen_ = nullptr;
  int worldWidth_ = 1, worldHeight_ = 1;
  float worldScale_ = 1;
  int requestedSamples_ = -1;
  int wantedShadowSize_ = 0;
  bool shadowsSoft_ = false;
  bool shadowCache_ = true;
  uint64_t shadowMapHolds_ = 0;  // the map's generation drawnShadowKey_ describes
  std::vector<uint8_t> shadowKey_, drawnShadowKey_;

  // Each pass its own: a pass whose instances did not change sends none.
  std::unique_ptr<GlStreamBuffer> instances_, shadowInstances_;
  std::unique_ptr<GlStreamBuffer> lightTileUpload_;
  GLuint emptyVao_ = 0;
  uint64_t frame_ = 0;
  std::chrono::steady_clock::time_point frameStart_{};
  Stats stats_;
  std::vector<CameraFrame::Draw> casters_;
  std::unordered_set<std::string> warned_;
};

}  // namespace engine
