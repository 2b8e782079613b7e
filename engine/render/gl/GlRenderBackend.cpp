#include "engine/render/gl/GlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

constexpr float kMinRenderScale = 0.25f, kMaxRenderScale = 2.0f;
// Meshes and textures nobody drew lately are looked for this often.
constexpr uint64_t kSweepEvery = 120;

void Uniform(const GlShader& s, const char* name, const Matrix4& m) {
  glUniformMatrix4fv(s.Location(name), 1, GL_FALSE, &m[0][0]);
}
void Uniform(const GlShader& s, const char* name, const Vector4& v) { glUniform4f(s.Location(name), v.x, v.y, v.z, v.w); }
void Uniform(const GlShader& s, const char* name, const Vector3& v) { glUniform3f(s.Location(name), v.x, v.y, v.z); }
void Uniform(const GlShader& s, const char* name, const Vector2& v) { glUniform2f(s.Location(name), v.x, v.y); }
void Uniform(const GlShader& s, const char* name, float v) { glUniform1f(s.Location(name), v); }
void Uniform(const GlShader& s, const char* name, int v) { glUniform1i(s.Location(name), v); }
Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

void SetFog(const GlShader& s, const Vector4& params, const Vector2& fade, const Vector3& color) {
  Uniform(s, "uFogParams", params);
  Uniform(s, "uFade", fade);
  Uniform(s, "uFogColor", color);
}

// The part of `viewport` (x, y, width, height in pixels) that the box
// covers once projected; all of it when the box reaches behind the eye.
glm::ivec4 Projected(const Vector3& lo, const Vector3& hi, const Matrix4& viewProjection, const glm::ivec4& viewport) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < 8; ++i) {
    const Vector4 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1);
    const Vector4 clip = viewProjection * corner;
    if (clip.w <= 1e-4f) return viewport;
    x0 = std::min(x0, clip.x / clip.w), x1 = std::max(x1, clip.x / clip.w);
    y0 = std::min(y0, clip.y / clip.w), y1 = std::max(y1, clip.y / clip.w);
  }
  auto px = [](float ndc, int origin, int size) {
    return std::clamp(origin + static_cast<int>(std::floor((ndc * 0.5f + 0.5f) * static_cast<float>(size))), origin,
                      origin + size);
  };
  const int l = px(x0, viewport.x, viewport.z), r = px(x1, viewport.x, viewport.z) + 1;
  const int b = px(y0, viewport.y, viewport.w), t = px(y1, viewport.y, viewport.w) + 1;
  return {l, b, std::min(r, viewport.x + viewport.z) - l, std::min(t, viewport.y + viewport.w) - b};
}

// Whether `box`, swept along `sweep`, meets the view: it does not when the
// box at both ends of the sweep is beyond the same plane.
bool ShadowReaches(const Frustum& view, const Bounds& box, const Vector3& sweep) {
  for (const Vector4& p : view.planes) {
    const Vector3 n(p);
    const float reach =
        box.extents.x * std::fabs(n.x) + box.extents.y * std::fabs(n.y) + box.extents.z * std::fabs(n.z);
    const float start = glm::dot(n, box.center) + p.w;
    if (start < -reach && start + glm::dot(n, sweep) < -reach) return false;
  }
  return true;
}

// The parts of `outer` outside `inner` (both x, y, width, height), as up to
// four rectangles.
std::vector<glm::ivec4> Around(const glm::ivec4& inner, const glm::ivec4& outer) {
  std::vector<glm::ivec4> parts;
  const int ox1 = outer.x + outer.z, oy1 = outer.y + outer.w;
  const int ix0 = std::clamp(inner.x, outer.x, ox1), ix1 = std::clamp(inner.x + inner.z, outer.x, ox1);
  const int iy0 = std::clamp(inner.y, outer.y, oy1), iy1 = std::clamp(inner.y + inner.w, outer.y, oy1);
  auto add = [&](int x0, int y0, int x1, int y1) {
    if (x1 > x0 && y1 > y0) parts.emplace_back(x0, y0, x1 - x0, y1 - y0);
  };
  add(outer.x, outer.y, ox1, iy0);  // below
  add(outer.x, iy1, ox1, oy1);      // above
  add(outer.x, iy0, ix0, iy1);      // left
  add(ix1, iy0, ox1, iy1);          // right
  return parts;
}

void SetSky(const GlShader& s, const RenderSettings& settings, const GlLightSet& lights) {
  Uniform(s, "uSkyTop", Rgb(settings.skyTopColor));
  Uniform(s, "uSkyHorizon", Rgb(settings.skyHorizonColor));
  Uniform(s, "uSkyGround", Rgb(settings.skyGroundColor));
  Uniform(s, "uSunDir", lights.sunDirection);
  Uniform(s, "uSunColor", lights.hasSun ? lights.sunColor : Vector3(0));
}

}  // namespace

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(std::string& error) {
  std::unique_ptr<GlRenderBackend> b(new GlRenderBackend());
  // The plain variant of every program now, so a driver that cannot run
  // them says so at start; the others are built when first drawn with.
  for (int i = 0; i < kGlProgramCount; ++i) {
    const auto id = static_cast<GlProgramId>(i);
    auto& slot = b->programs_[static_cast<size_t>(i)][static_cast<size_t>(GlShaderVariant{}.index())];
    slot = GlShader::Build(GlShaderLibrary::Source(id).name, GlShaderLibrary::Vertex(id), GlShaderLibrary::Fragment(id),
                           GlslDialect::Desktop330, error);
    if (!slot) return nullptr;
  }
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  b->software_ = IsSoftwareRenderer(name ? name : "");
  glGenTextures(1, &b->lightTiles_);
  b->instances_ = std::make_unique<GlStreamBuffer>(GL_ARRAY_BUFFER);
  b->lightTileUpload_ = std::make_unique<GlStreamBuffer>(GL_PIXEL_UNPACK_BUFFER);
  b->shadowInstances_ = std::make_unique<GlStreamBuffer>(GL_ARRAY_BUFFER);
  glGenVertexArrays(1, &b->emptyVao_);
  b->particles_ = std::make_unique<GlParticleRenderer>();
  return b;
}

const GlShader& GlRenderBackend::program(GlProgramId id, GlShaderVariant variant) {
  auto& slots = programs_[static_cast<size_t>(id)];
  if (!GlShaderLibrary::HasVariants(id)) variant = {};
  std::unique_ptr<GlShader>& slot = slots[static_cast<size_t>(variant.index())];
  if (!slot && !failedVariants_[static_cast<size_t>(id)][static_cast<size_t>(variant.index())]) {
    std::string error;
    slot = GlShader::Build(GlShaderLibrary::Source(id).name, GlShaderLibrary::Vertex(id, variant),
                           GlShaderLibrary::Fragment(id, variant), GlslDialect::Desktop330, error);
    if (!slot) {
      failedVariants_[static_cast<size_t>(id)][static_cast<size_t>(variant.index())] = true;
      Debug::LogError("Renderer: " + error + "; drawing without that shadow or fog");
    }
  }
  return slot ? *slot : *slots[static_cast<size_t>(GlShaderVariant{}.index())];
}

bool GlRenderBackend::IsSoftwareRenderer(const std::string& name) {
  for (const char* known : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"}) {
    if (name.find(known) != std::string::npos) return true;
  }
  return false;
}

GlRenderBackend::~GlRenderBackend() {
  if (lightTiles_) glDeleteTextures(1, &lightTiles_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

void GlRenderBackend::WarnOnce(const std::string& key, const std::string& message) {
  if (warned_.insert(key).second) Debug::LogWarning(message);
}

// ---- frame and quality ---------------------------------------------------------

void GlRenderBackend::BeginFrame(RenderTarget& screen) {
  frameStart_ = std::chrono::steady_clock::now();
  // Whatever was kept is drawn over now.
  keptValid_ = false;
  showsKept_ = false;
  ++frame_;
  stats_ = {};
  screen_ = &screen;
  ApplyQuality(World::Current().Subsystem<RenderSettings>(), screen);
  const Target world = Resolve(screen);
  glBindFramebuffer(GL_FRAMEBUFFER, world.framebuffer);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, world.width, world.height);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  // Nothing of the last frame shows where no camera draws; when the first
  // camera clears the whole screen anyway, that is enough.
  if (!FirstCameraClearsScreen()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  stats_.worldWidth = world.width;
  stats_.worldHeight = world.height;
  stats_.samples = world_ ? world_->spec().samples : 0;
  if (frame_ % kSweepEvery == 0) {
    meshes_.Sweep(frame_);
    textures_.Sweep(frame_);
  }
}

void GlRenderBackend::ApplyQuality(const RenderSettings& s, const RenderTarget& screen) {
  // A software renderer pays more for antialiasing or anisotropic filtering
  // than for the rest of the frame: those stay off there.
  const bool limit = software_ && softwareLimits_;
  if (limit && !toldLimits_ &&
      (s.antiAliasing >= 2 || s.anisotropicFiltering > 1 || s.shadowMapSize > kSoftwareShadowMapSize)) {
    toldLimits_ = true;
    Debug::Log("Renderer: a software renderer draws here; antialiasing, anisotropic and trilinear filtering stay "
               "off, shadow maps have at most " + std::to_string(kSoftwareShadowMapSize) + " texels a side");
  }
  textures_.anisotropy(limit ? 1 : s.anisotropicFiltering);
  // Between two mip levels costs a software renderer twice the fetches of the nearest one.
  textures_.trilinear(!limit);
  wantedShadowSize_ = s.shadows == ShadowQuality::None ? 0 : std::max(0, s.shadowMapSize);
  // Each texel of the map costs a software renderer's threads a clear and a
  // depth test; past this size that is more than the frame's pixels.
  if (limit) wantedShadowSize_ = std::min(wantedShadowSize_, kSoftwareShadowMapSize);
  shadowsSoft_ = s.shadows == ShadowQuality::Soft;
  if (wantedShadowSize_ == 0) shadowMap_.Resize(0);

  const float scale = std::isfinite(s.renderScale) ? std::clamp(s.renderScale, kMinRenderScale, kMaxRenderScale) : 1.0f;
  const int samples = s.antiAliasing >= 2 && !limit ? s.antiAliasing : 0;
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(screen.width()) * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(screen.height()) * scale)));
  if (samples == 0 && w == screen.width() && h == screen.height()) {
    // Straight onto the window: the cheapest way.
    world_.reset();
    resolve_.reset();
    worldWidth_ = screen.width();
    worldHeight_ = screen.height();
    worldScale_ = 1;
    return;
  }
  GlFramebuffer::Spec spec{w, h, true, samples, false};
  if (!world_ || world_->width() != w || world_->height() != h || requestedSamples_ != samples) {
    requestedSamples_ = samples;
    std::string error;
    world_ = GlFramebuffer::Create(spec, error);
    if (!world_ && samples > 0) {
      WarnOnce("msaa", "Renderer: " + error + "; drawing without antialiasing");
      spec.samples = 0;
      world_ = GlFramebuffer::Create(spec, error);
    }
    if (!world_) WarnOnce("world", "Renderer: " + error + "; drawing the world at the window's size");
  }
  if (!world_) {
    worldWidth_ = screen.width();
    worldHeight_ = screen.height();
    worldScale_ = 1;
    return;
  }
  worldWidth_ = w;
  worldHeight_ = h;
  worldScale_ = static_cast<float>(w) / static_cast<float>(screen.width());
}

bool GlRenderBackend::FirstCameraClearsScreen() const {
  const Camera* first = nullptr;
  for (const Camera* c : World::Current().Subsystem<RenderPipeline>().cameras()) {
    if (c->isActiveAndEnabled() && (!first || c->depth < first->depth)) first = c;
  }
  if (!first || !first->gameObject()->GetComponents<ImageEffect>().empty()) return false;
  const bool clears = first->clearFlags == CameraClearFlags::Skybox || first->clearFlags == CameraClearFlags::SolidColor;
  const Vector4& r = first->rect;
  return clears && r.x <= 0 && r.y <= 0 && r.x + r.z >= 1 && r.y + r.w >= 1;
}

void GlRenderBackend::EndFrame(RenderTarget& /*screen*/) {
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // No flush for a software renderer here: the world's last part goes to
  // its threads with the UI at the swap. Apart, its threads would wait for
  // each other once more between the two, for nothing gained (measured).
}

void GlRenderBackend::TargetFreed(RenderTarget& target) { targets_.erase(target.id()); }

bool GlRenderBackend::KeepWorld(RenderTarget& screen) {
  keptValid_ = false;
  if (world_) {
    // The world buffer holds it until the next frame draws.
    kept_.reset();
    keptValid_ = true;
    return true;
  }
  const GlFramebuffer::Spec spec{screen.width(), screen.height(), false, 0, false};
  if (!kept_ || !(kept_->spec() == spec)) {
    std::string error;
    kept_ = GlFramebuffer::Create(spec, error);
    if (!kept_) {
      WarnOnce("kept", "Renderer: " + error + "; a still world is drawn every frame");
      return false;
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, kept_->framebuffer());
  glBlitFramebuffer(0, 0, screen.width(), screen.height(), 0, 0, screen.width(), screen.height(), GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  keptValid_ = true;
  return true;
}

bool GlRenderBackend::ShowKeptWorld(RenderTarget& screen) {
  if (!keptValid_ || screen_ != &screen) return false;
  if (!world_ && (!kept_ || kept_->width() != screen.width() || kept_->height() != screen.height())) return false;
  frameStart_ = std::chrono::steady_clock::now();
  ++frame_;
  stats_ = {};
  stats_.worldWidth = world_ ? worldWidth_ : screen.width();
  stats_.worldHeight = world_ ? worldHeight_ : screen.height();
  stats_.samples = world_ ? world_->spec().samples : 0;
  showsKept_ = true;
  return true;
}

GlRenderBackend::Target GlRenderBackend::Resolve(const RenderTarget& target) {
  if (&target == screen_) {
    if (world_) return {world_->framebuffer(), world_->colorTexture(), worldWidth_, worldHeight_, worldScale_};
    return {0, 0, target.width(), target.height(), 1};
  }
  const GlFramebuffer::Spec spec{target.width(), target.height(), target.depthBits() > 0, 0,
                                 target.format() == RenderTextureFormat::HDR};
  std::unique_ptr<GlFramebuffer>& fb = targets_[target.id()];
  if (!fb || !(fb->spec() == spec)) {
    std::string error;
    fb = GlFramebuffer::Create(spec, error);
    if (!fb) {
      WarnOnce("target", "Renderer: " + error + "; drawing to the window instead");
      return {0, 0, target.width(), target.height(), 1};
    }
  }
  return {fb->framebuffer(), fb->colorTexture(), fb->width(), fb->height(), 1};
}

void GlRenderBackend::BindTarget(const Target& t, const Vector4& viewport) {
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  const auto x = static_cast<GLint>(std::lround(viewport.x * t.scale));
  const auto y = static_cast<GLint>(std::lround(viewport.y * t.scale));
  const auto w = std::max<GLsizei>(1, static_cast<GLsizei>(std::lround(viewport.z * t.scale)));
  const auto h = std::max<GLsizei>(1, static_cast<GLsizei>(std::lround(viewport.w * t.scale)));
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
}

void GlRenderBackend::PresentWorld(int windowWidth, int windowHeight) {
  if (!world_) {
    // Drawn straight onto the window, unless this frame shows it kept.
    if (!showsKept_ || !kept_) return;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, kept_->framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, kept_->width(), kept_->height(), 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  glDisable(GL_SCISSOR_TEST);  // it would clip the blits
  GLuint read = world_->framebuffer();
  const bool sameSize = worldWidth_ == windowWidth && worldHeight_ == windowHeight;
  if (world_->spec().samples > 0 && !sameSize) {
    // Multisampled pixels resolve only at their own size; stretch afterwards.
    const GlFramebuffer::Spec spec{worldWidth_, worldHeight_, false, 0, false};
    if (!resolve_ || !(resolve_->spec() == spec)) {
      std::string error;
      resolve_ = GlFramebuffer::Create(spec, error);
      if (!resolve_) {
        WarnOnce("resolve", "Renderer: " + error + "; the world is not shown");
        return;
      }
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_->framebuffer());
    glBlitFramebuffer(0, 0, worldWidth_, worldHeight_, 0, 0, worldWidth_, worldHeight_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    read = resolve_->framebuffer();
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, worldWidth_, worldHeight_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// ---- a camera ------------------------------------------------------------------

GlRenderBackend::FogState GlRenderBackend::FogFor(const Camera& camera, const RenderSettings& s) {
  FogState fog;
  if (s.fog) {
    fog.mode = s.fogMode == FogMode::Linear ? 1 : s.fogMode == FogMode::Exponential ? 2 : 3;
    fog.params = Vector4(s.fogStartDistance, s.fogEndDistance, std::max(0.0f, s.fogDensity), 0);
    fog.color = Rgb(s.fogColor);
  } else {
    fog.color = camera.clearFlags == CameraClearFlags::SolidColor ? Rgb(camera.backgroundColor) : Rgb(s.skyHorizonColor);
  }
  // Where the quality culls short of the camera's far plane, the world
  // fades into the fog over the last stretch instead of ending in a line.
  if (s.drawDistance > 0 && s.drawDistance < camera.farClipPlane) {
    fog.fade = Vector2(s.drawDistance * 0.8f, s.drawDistance);
  }
  return fog;
}

void GlRenderBackend::SetSurfaceUniforms(const GlShader& sh, const CameraFrame& frame, const GlLightSet& lights,
                                         const RenderSettings& s, const FogState& fog,
                                         const GlShadowMap::Fitted* shadow, int shadowMode) {
  Uniform(sh, "uViewProj", frame.projection * frame.view);
  Uniform(sh, "uCameraPos", frame.camera->transform()->position());
  Uniform(sh, "uTime", static_cast<float>(World::Current().time().time));
  Uniform(sh, "uMainTex", 0);
  Uniform(sh, "uShadowMap", 1);
  Uniform(sh, "uLightTiles", 2);
  if (shadow && shadowMode > 0) {
    Uniform(sh, "uLightViewProj", shadow->viewProjection);
    const float texel = shadowMap_.size() > 0 ? 1.0f / static_cast<float>(shadowMap_.size()) : 0.0f;
    Uniform(sh, "uShadowParams", Vector4(texel, 0.0f, shadow->reach * 0.85f, shadow->reach));
    // A texel or two off the surface, more where the sun grazes it: enough
    // against a caster's own surface, little enough to keep shadows at the
    // feet of what casts them.
    const GlShadowMap::Bias bias = GlShadowMap::BiasFor(*shadow, shadowMap_.size(), shadowMode == 2);
    Uniform(sh, "uShadowOffset", Vector3(bias.normal, bias.normalSlope, bias.depthSlope));
  }
  Uniform(sh, "uAmbient", Rgb(s.ambientLight) * s.ambientIntensity);
  SetSky(sh, s, lights);
  if (lights.pointCount > 0) {
    // The shaders take 1 / range^2: the fall-off needs no square root. All
    // slots go up: the written-out lamps read past the set's (black) ones.
    std::array<Vector4, GlLightSet::kMaxPointLights> positions = lights.pointPositionRange;
    for (int i = 0; i < lights.pointCount; ++i) {
      Vector4& p = positions[static_cast<size_t>(i)];
      p.w = 1.0f / (p.w * p.w);
    }
    glUniform4fv(sh.Location("uPointPosRange"), GlLightSet::kMaxPointLights, &positions[0].x);
    glUniform4fv(sh.Location("uPointColor"), GlLightSet::kMaxPointLights, &lights.pointColor[0].x);
  }
  Uniform(sh, "uPointCount", lights.pointCount);
  Uniform(sh, "uTileOrigin", Vector2(tileOrigin_));
  Uniform(sh, "uTileScale", 1.0f / static_cast<float>(LightTileGrid::kTileSize));
  glUniform2i(sh.Location("uTileCount"), tiles_.tilesX(), tiles_.tilesY());
  SetFog(sh, fog.params, fog.fade, fog.color);
}

void GlRenderBackend::UploadLightTiles(const GlLightSet& lights, const Matrix4& viewProjection, const Target& t,
                                       const Vector4& viewport) {
  tileOrigin_ = Vector2(std::lround(viewport.x * t.scale), std::lround(viewport.y * t.scale));
  const int w = std::max(1, static_cast<int>(std::lround(viewport.z * t.scale)));
  const int h = std::max(1, static_cast<int>(std::lround(viewport.w * t.scale)));
  tiles_.Build(lights, viewProjection, w, h);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, lightTiles_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  // Specified afresh each time, so a draw still reading last frame's grid
  // never holds this one up; from a buffer, which a driver's GL thread
  // takes without waiting (client memory it would have to read at once).
  lightTileUpload_->Upload(tiles_.masks().data(), tiles_.masks().size() * sizeof(tiles_.masks()[0]));
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R16UI, tiles_.tilesX(), tiles_.tilesY(), 0, GL_RED_INTEGER, GL_UNSIGNED_SHORT,
               nullptr);
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glActiveTexture(GL_TEXTURE0);
}

int GlRenderBackend::Triangles(const GlDrawBatcher::Batch& batch) {
  const GlMeshCache::Entry* mesh = meshes_.Get(*batch.mesh, batch.renderer, frame_);
  if (batch.subMesh < 0 || batch.subMesh >= static_cast<int>(mesh->subMeshes.size())) return 0;
  return static_cast<int>(mesh->subMeshes[static_cast<size_t>(batch.subMesh)].indexCount / 3) * batch.instanceCount;
}

int GlRenderBackend::DrawBatch(const GlDrawBatcher::Batch& batch, const GlStreamBuffer& instances, bool textured) {
  const GlMeshCache::Entry* mesh = meshes_.Get(*batch.mesh, batch.renderer, frame_);
  if (batch.subMesh < 0 || batch.subMesh >= static_cast<int>(mesh->subMeshes.size())) return 0;
  const Mesh::SubMesh& sub = mesh->subMeshes[static_cast<size_t>(batch.subMesh)];
  if (sub.indexCount == 0 || batch.instanceCount <= 0) return 0;
  glBindVertexArray(mesh->vao);
  // No base instance in GLSL ES 3.0: the instance attributes point at the
  // batch's slice. A still scene draws each mesh from the same slice frame
  // after frame; the vertex array then already points there.
  const size_t base = static_cast<size_t>(batch.firstInstance) * sizeof(GlInstance);
  if (mesh->instanceBuffer != instances.buffer() || mesh->instanceOffset != base) {
    mesh->instanceBuffer = instances.buffer();
    mesh->instanceOffset = base;
    glBindBuffer(GL_ARRAY_BUFFER, instances.buffer());
    const auto stride = static_cast<GLsizei>(sizeof(GlInstance));
    auto attribute = [&](GLuint location, size_t offset) {
      glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offset));
    };
    constexpr GLuint first = GlMeshCache::kFirstInstanceAttribute;
    for (GLuint row = 0; row < 3; ++row) attribute(first + row, offsetof(GlInstance, model) + row * 4 * sizeof(float));
    attribute(first + 3, offsetof(GlInstance, color));
    attribute(first + 4, offsetof(GlInstance, emission));
    attribute(first + 5, offsetof(GlInstance, uvTransform));
  }
  if (textured) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(batch.texture ? *batch.texture : nullptr, true, frame_));
  }
  glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(sub.indexStart) * sizeof(uint32_t)),
                          batch.instanceCount);
  ++stats_.drawCalls;
  return static_cast<int>(sub.indexCount / 3) * batch.instanceCount;
}

bool GlRenderBackend::DrawShadowMap(const CameraFrame& frame, const GlLightSet& lights, const RenderSettings& s,
                                    GlShadowMap::Fitted& fitted) {
  if (!shadowMap_.Resize(wantedShadowSize_, software_ && softwareLimits_)) {
    WarnOnce("shadowmap", "Renderer: a " + std::to_string(wantedShadowSize_) +
                              " texel shadow map is refused by the driver; drawing without shadows");
    return false;
  }
  const Camera& cam = *frame.camera;
  const Transform* t = cam.transform();
  GlShadowMap::View view;
  view.eye = t->position();
  view.forward = t->forward();
  view.up = t->up();
  view.right = t->right();
  view.tanHalfFovY = std::tan(glm::radians(std::clamp(cam.fieldOfView, 0.01f, 179.0f)) * 0.5f);
  view.aspect = cam.aspect();
  view.nearPlane = cam.nearClipPlane;
  view.farPlane = cam.farClipPlane;
  view.orthographic = cam.orthographic;
  view.orthographicHalfHeight = cam.orthographicSize;
  fitted = GlShadowMap::Fit(view, lights.sunDirection, std::min(s.shadowDistance, s.drawDistance), shadowMap_.size());

  // Casters come from the whole world: one behind the camera still shades
  // what it sees. But only those whose shadow can fall into the view up to
  // the shadow distance: swept away from the sun across the map, a caster
  // is left out when it stays beyond one plane of that view the whole way.
  const Frustum box = Frustum::FromMatrix(fitted.viewProjection);
  const float nearPlane = std::max(cam.nearClipPlane, 0.01f);
  const float reach = std::max(fitted.reach, nearPlane + 0.01f);
  const float halfH = view.orthographicHalfHeight, halfW = halfH * view.aspect;
  const float fovY = 2.0f * std::atan(view.tanHalfFovY);
  const Matrix4 sliceProjection = cam.orthographic ? glm::ortho(-halfW, halfW, -halfH, halfH, nearPlane, reach)
                                                   : glm::perspective(fovY, view.aspect, nearPlane, reach);
  const Frustum slice = Frustum::FromMatrix(sliceProjection * frame.view);
  const float across = fitted.texelWorldSize * static_cast<float>(shadowMap_.size());
  const Vector3 sweep = glm::normalize(lights.sunDirection) * across;
  casters_.clear();
  for (const MeshRenderer* r : World::Current().Subsystem<RenderPipeline>().renderers()) {
    if (!r->castShadows || !r->isActiveAndEnabled()) continue;
    const Mesh* mesh = r->mesh();
    if (!mesh || mesh->subMeshCount() == 0 || mesh->vertexCount() == 0) continue;
    const Matrix4 model = r->transform()->localToWorldMatrix();
    const Bounds bounds = mesh->bounds().Transformed(model);
    if (!box.Intersects(bounds) || !ShadowReaches(slice, bounds, sweep)) continue;
    int last = -1;
    for (int slot = 0; slot < r->materialCount(); ++slot) {
      const Material* m = r->sharedMaterialAt(slot);
      if (!m || GlDrawBatcher::PassFor(*m) != GlDrawBatcher::Pass::Opaque) continue;
      const int subMesh = std::min(slot, mesh->subMeshCount() - 1);
      if (subMesh == last) continue;
      last = subMesh;
      casters_.push_back({r, mesh, m, subMesh, model, 0, m->renderQueue()});
    }
  }
  stats_.shadowCasters += static_cast<int>(casters_.size());
  stats_.shadowMapSize = shadowMap_.size();

  // The map holds what it showed last time unless the box, a caster or its
  // place changed: then it is drawn again, else it is used as it is.
  shadowKey_.clear();
  auto key = [this](const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    shadowKey_.insert(shadowKey_.end(), p, p + bytes);
  };
  key(&fitted.viewProjection[0][0], sizeof(Matrix4));
  for (const CameraFrame::Draw& c : casters_) {
    // Revisions count per mesh: the box and sizes tell apart another mesh
    // that lands where a freed one was.
    const uint64_t revision = c.mesh->revision();
    const int sizes[3] = {c.mesh->vertexCount(), static_cast<int>(c.mesh->indices().size()), c.subMesh};
    key(&c.mesh, sizeof c.mesh);
    key(&revision, sizeof revision);
    key(sizes, sizeof sizes);
    key(&c.mesh->bounds(), sizeof(Bounds));
    key(&c.localToWorld[0][0], sizeof(Matrix4));
  }
  if (shadowCache_ && shadowMapHolds_ == shadowMap_.generation() && shadowKey_ == drawnShadowKey_) return true;
  shadowKey_.swap(drawnShadowKey_);
  shadowMapHolds_ = shadowMap_.generation();
  ++stats_.shadowMapsDrawn;

  shadowBatcher_.BuildShadowCasters(casters_);
  shadowInstances_->Upload(shadowBatcher_.instances().data(), shadowBatcher_.instances().size() * sizeof(GlInstance));
  glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_.framebuffer());
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, shadowMap_.size(), shadowMap_.size());
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  const GlShader& depth = program(GlProgramId::ShadowDepth);
  depth.Use();
  Uniform(depth, "uViewProj", fitted.viewProjection);
  // Open shapes (planes, ramps seen from below) cast with both sides, held
  // a little away from the sun so that they do not shadow themselves. Of a
  // closed shape only the sides turned away from the sun go in: half the
  // triangles, and its sunlit sides never meet their own depth, so they
  // need no offset (which would lift the shadow off where the shape
  // stands); what the far sides shadow is dark to the sun anyway. The sun's
  // view is not mirrored as a camera's is, so with DrawBatch's winding GL
  // names the sunlit sides the back faces, and those are culled.
  glCullFace(GL_BACK);
  bool culling = true;  // the first batch sets up both
  for (size_t i = 0; i < shadowBatcher_.batches().size(); ++i) {
    const GlDrawBatcher::Batch& b = shadowBatcher_.batches()[i];
    const GlMeshCache::Entry* mesh = meshes_.Get(*b.mesh, b.renderer, frame_);
    const bool closed = b.subMesh >= 0 && static_cast<size_t>(b.subMesh) < mesh->closed.size() &&
                        mesh->closed[static_cast<size_t>(b.subMesh)];
    if (i == 0 || closed != culling) {
      culling = closed;
      if (culling) {
        glEnable(GL_CULL_FACE);
        glDisable(GL_POLYGON_OFFSET_FILL);
      } else {
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
      }
    }
    DrawBatch(b, *shadowInstances_, false);
  }
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The map is drawn by a software renderer's threads while this one goes
  // on with the camera's draws.
  if (software_) glFlush();
  return true;
}

void GlRenderBackend::DrawSky(const CameraFrame& frame, const GlLightSet& lights, const RenderSettings& s,
                              bool behindWorld) {
  const GlShader& sky = program(GlProgramId::SkyBackground);
  sky.Use();
  Uniform(sky, "uInverseViewProj", glm::inverse(frame.projection * frame.view));
  Uniform(sky, "uCameraPos", frame.camera->transform()->position());
  SetSky(sky, s, lights);
  // Behind the world: only where nothing solid was drawn (depth still at the far plane).
  if (behindWorld) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

GlRenderBackend::CameraPass::CameraPass(const CameraFrame& f, const RenderSettings& s)
    : frame(f),
      cam(*f.camera),
      settings(s),
      eye(f.camera->transform()->position()),
      lights(GlLightSet::Gather(f.lights, eye)),
      viewProjection(f.projection * f.view) {}

void GlRenderBackend::DrawCamera(const CameraFrame& frame, RenderTarget& target, const Vector4& viewport) {
  if (!frame.camera) return;
  ++stats_.cameras;
  CameraPass pass(frame, World::Current().Subsystem<RenderSettings>());
  // Lamps per screen tile on a GPU; a software renderer lights a batch a
  // lamp reaches with all of the set's lamps, written out (no tiles needed).
  pass.writtenOutLamps = software_ && softwareLimits_;
  pass.shadowMode = DrawSunShadows(pass);

  pass.target = Resolve(target);
  BindTarget(pass.target, viewport);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  if (!pass.writtenOutLamps && pass.lights.pointCount > 0) {
    UploadLightTiles(pass.lights, pass.viewProjection, pass.target, viewport);
  }
  batcher_.Build(frame, &pass.lights);
  ClearCamera(pass);

  instances_->Upload(batcher_.instances().data(), batcher_.instances().size() * sizeof(GlInstance));
  pass.fog = FogFor(pass.cam, pass.settings);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, pass.shadowMode ? shadowMap_.depthTexture() : 0);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDepthFunc(GL_LEQUAL);
  // Sent now, ahead of the world's draws: a driver that queues the calls
  // for a thread of its own then has the data before it is busy with them.
  pass.particleCount =
      frame.particleCount > 0 ? particles_->Prepare(frame.particles, pass.eye, pass.settings.particleBudget) : 0;

  const Target& t = pass.target;
  pass.viewportPixels = glm::ivec4(std::lround(viewport.x * t.scale), std::lround(viewport.y * t.scale),
                                   std::max(1L, std::lround(viewport.z * t.scale)),
                                   std::max(1L, std::lround(viewport.w * t.scale)));
  if (pass.writtenOutLamps) pass.lampRect = LampRect(pass.lights, pass.viewProjection, pass.viewportPixels);

  DrawBatches(pass);
  DrawSkyBehind(pass);
  if (!pass.particlesDrawn) DrawParticles(pass);
  EndCamera();
}

int GlRenderBackend::DrawSunShadows(CameraPass& pass) {
  const GlLightSet& lights = pass.lights;
  if (lights.hasSun && lights.sunShadows && wantedShadowSize_ > 0 && pass.settings.shadowDistance > 0 &&
      !pass.frame.draws.empty() && DrawShadowMap(pass.frame, lights, pass.settings, pass.fitted)) {
    return shadowsSoft_ ? 2 : 1;
  }
  return 0;
}

void GlRenderBackend::ClearCamera(CameraPass& pass) {
  // The sky goes in after the solid world, on the pixels it left, unless
  // sky meshes (drawn without depth) have to go over it.
  const bool skybox = pass.cam.clearFlags == CameraClearFlags::Skybox;
  const bool skyFirst =
      skybox && std::any_of(batcher_.batches().begin(), batcher_.batches().end(),
                            [](const GlDrawBatcher::Batch& b) { return b.pass == GlDrawBatcher::Pass::Background; });
  pass.skyDrawn = !skybox || skyFirst;
  switch (pass.cam.clearFlags) {
    case CameraClearFlags::Skybox:
      glClear(GL_DEPTH_BUFFER_BIT);
      if (skyFirst) DrawSky(pass.frame, pass.lights, pass.settings, false);
      break;
    case CameraClearFlags::SolidColor: {
      const Color& c = pass.cam.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }
}

glm::ivec4 GlRenderBackend::LampRect(const GlLightSet& lights, const Matrix4& viewProjection,
                                     const glm::ivec4& viewportPixels) {
  if (lights.pointCount == 0) return glm::ivec4(0);
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  for (int i = 0; i < lights.pointCount; ++i) {
    int a, b, c, d;
    if (!LightTileGrid::TileRect(lights.pointPositionRange[static_cast<size_t>(i)], viewProjection, viewportPixels.z,
                                 viewportPixels.w, a, b, c, d)) {
      continue;
    }
    x0 = std::min(x0, a), y0 = std::min(y0, b), x1 = std::max(x1, c), y1 = std::max(y1, d);
  }
  if (x1 < 0) return glm::ivec4(0);
  const int k = LightTileGrid::kTileSize;
  const int left = x0 * k, bottom = y0 * k;
  return glm::ivec4(viewportPixels.x + left, viewportPixels.y + bottom,
                    std::min((x1 + 1) * k, viewportPixels.z) - left, std::min((y1 + 1) * k, viewportPixels.w) - bottom);
}

void GlRenderBackend::DrawBatches(CameraPass& pass) {
  GlDrawBatcher::Pass current = GlDrawBatcher::Pass::Background;
  bool first = true;
  for (const GlDrawBatcher::Batch& b : batcher_.batches()) {
    if (first || b.pass != current) {
      if (b.pass == GlDrawBatcher::Pass::Transparent || b.pass == GlDrawBatcher::Pass::Overlay) DrawSkyBehind(pass);
      if (!pass.particlesDrawn && b.pass == GlDrawBatcher::Pass::Overlay) DrawParticles(pass);
      first = false;
      current = b.pass;
      BeginBatchPass(pass, current);
    }
    // Sky meshes and blended surfaces leave the depth buffer to the solid world.
    glDepthMask(current == GlDrawBatcher::Pass::Opaque ||
                        (current == GlDrawBatcher::Pass::Background && b.program != GlProgramId::SkyMesh)
                    ? GL_TRUE
                    : GL_FALSE);
    DrawSurfaceBatch(pass, b);
    stats_.instances += b.instanceCount;
  }
}

void GlRenderBackend::BeginBatchPass(CameraPass& pass, GlDrawBatcher::Pass batchPass) {
  const bool blend = batchPass == GlDrawBatcher::Pass::Transparent || batchPass == GlDrawBatcher::Pass::Overlay;
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  if (batchPass == GlDrawBatcher::Pass::Overlay) glDisable(GL_DEPTH_TEST);
  else glEnable(GL_DEPTH_TEST);
  pass.current = nullptr;
}

void GlRenderBackend::UseSurfaceProgram(CameraPass& pass, const GlDrawBatcher::Batch& b, int lamps) {
  const GlShader& sh = program(b.program, {pass.shadowMode, pass.fog.mode, b.texture != nullptr, lamps});
  if (&sh == pass.current) return;
  sh.Use();
  pass.current = &sh;
  // Each program (every variant is one) gets this camera's uniforms once.
  if (std::find(pass.ready.begin(), pass.ready.end(), &sh) == pass.ready.end()) {
    SetSurfaceUniforms(sh, pass.frame, pass.lights, pass.settings, pass.fog, pass.shadowMode ? &pass.fitted : nullptr,
                       pass.shadowMode);
    pass.ready.push_back(&sh);
  }
}

void GlRenderBackend::DrawSurfaceBatch(CameraPass& pass, const GlDrawBatcher::Batch& b) {
  int lamps = GlShaderVariant::kNoLamps;
  if (b.lamps && pass.lights.pointCount > 0) {
    lamps = pass.writtenOutLamps ? GlShaderVariant::WrittenOut(pass.lights.pointCount)
                                 : static_cast<int>(GlShaderVariant::kTileLamps);
  }
  const glm::ivec4& lampRect = pass.lampRect;
  const glm::ivec4& viewportPixels = pass.viewportPixels;
  const glm::ivec4 reach = lamps >= GlShaderVariant::kFourLamps && lampRect.z > 0
                               ? Projected(b.boundsMin, b.boundsMax, pass.viewProjection, viewportPixels)
                               : glm::ivec4(0);
  if (reach.z > 0 && reach.w > 0 && Triangles(b) <= kSoftwareSplitTriangles &&
      (reach.x < lampRect.x || reach.y < lampRect.y || reach.x + reach.z > lampRect.x + lampRect.z ||
       reach.y + reach.w > lampRect.y + lampRect.w)) {
    // A few large triangles (a ground, a road) reaching past the lamps:
    // the lamps' code only where they shine, the rest of it without.
    UseSurfaceProgram(pass, b, lamps);
    glScissor(lampRect.x, lampRect.y, lampRect.z, lampRect.w);
    pass.unflushed += DrawBatch(b, *instances_, true);
    UseSurfaceProgram(pass, b, GlShaderVariant::kNoLamps);
    for (const glm::ivec4& band : Around(lampRect, reach)) {
      glScissor(band.x, band.y, band.z, band.w);
      pass.unflushed += DrawBatch(b, *instances_, true);
    }
    glScissor(viewportPixels.x, viewportPixels.y, viewportPixels.z, viewportPixels.w);
  } else {
    UseSurfaceProgram(pass, b, lamps);
    pass.unflushed += DrawBatch(b, *instances_, true);
  }
  // A software renderer's threads start on what they have while this one
  // goes on submitting.
  if (software_ && pass.unflushed >= kSoftwareFlushTriangles) {
    glFlush();
    pass.unflushed = 0;
  }
}

void GlRenderBackend::DrawParticles(CameraPass& pass) {
  pass.particlesDrawn = true;
  if (pass.particleCount == 0) return;
  const GlShader& p = program(GlProgramId::Particles, {0, pass.fog.mode, false, GlShaderVariant::kNoLamps});
  p.Use();
  Uniform(p, "uViewProj", pass.viewProjection);
  Uniform(p, "uCameraRight", pass.cam.transform()->right());
  Uniform(p, "uCameraUp", pass.cam.transform()->up());
  Uniform(p, "uCameraPos", pass.eye);
  SetFog(p, pass.fog.params, pass.fog.fade, pass.fog.color);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  particles_->Draw();
  stats_.particles += pass.particleCount;
  ++stats_.drawCalls;
  glEnable(GL_CULL_FACE);
}

void GlRenderBackend::DrawSkyBehind(CameraPass& pass) {
  if (pass.skyDrawn) return;
  pass.skyDrawn = true;
  DrawSky(pass.frame, pass.lights, pass.settings, true);
  glEnable(GL_CULL_FACE);
}

void GlRenderBackend::EndCamera() {
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

// ---- image effects --------------------------------------------------------------

void GlRenderBackend::BindEffectInputs(const GlShader& shader, const Material* material, GLuint source) {
  GLint unit = 0;
  const float unset = std::numeric_limits<float>::quiet_NaN();
  for (const GlShader::ActiveUniform& u : shader.activeUniforms()) {
    switch (u.type) {
      case GL_SAMPLER_2D: {
        // This unit first: a texture's first upload binds it to the active
        // unit, which would otherwise be the previous sampler's (the frame
        // itself), and that input would read the uploaded texture instead.
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        GLuint texture = textures_.white();
        if (u.name == "_MainTex") {
          texture = source;
        } else if (material) {
          if (const uint32_t id = material->GetRenderTargetId(u.name)) {
            auto it = targets_.find(id);
            // A target given back and freed reads as absent.
            if (it != targets_.end() && it->second->colorTexture()) texture = it->second->colorTexture();
          } else if (auto t = material->GetTexture(u.name)) {
            texture = textures_.Get(t, false, frame_);
          }
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(u.location, unit);
        ++unit;
        break;
      }
      case GL_FLOAT: glUniform1f(u.location, material ? material->GetFloat(u.name) : 0.0f); break;
      case GL_INT: glUniform1i(u.location, material ? static_cast<int>(material->GetFloat(u.name)) : 0); break;
      case GL_FLOAT_VEC2:
      case GL_FLOAT_VEC3:
      case GL_FLOAT_VEC4: {
        Vector4 v(0);
        if (material) {
          v = material->GetVector(u.name, Vector4(unset));
          if (std::isnan(v.x)) {
            const Color c = material->GetColor(u.name, Color::clear);
            v = Vector4(c.r, c.g, c.b, c.a);
          }
        }
        if (u.type == GL_FLOAT_VEC2) glUniform2f(u.location, v.x, v.y);
        else if (u.type == GL_FLOAT_VEC3) glUniform3f(u.location, v.x, v.y, v.z);
        else glUniform4f(u.location, v.x, v.y, v.z, v.w);
        break;
      }
      case GL_FLOAT_MAT4: {
        const Matrix4 m = material ? material->GetMatrix(u.name) : Matrix4(1.0f);
        glUniformMatrix4fv(u.location, 1, GL_FALSE, &m[0][0]);
        break;
      }
      default: break;
    }
  }
}

void GlRenderBackend::Blit(const RenderTarget& source, RenderTarget& destination, const Vector4& viewport,
                           const Material* material, int pass) {
  if (&source == &destination) return;
  ++stats_.blits;
  const Target src = Resolve(source);
  const Target dst = Resolve(destination);
  if (src.texture == 0) {
    // The window or a multisampled buffer cannot be sampled: copy it as it is.
    if (material) WarnOnce("blit-window", "Renderer: an image effect read the screen itself; copied without its shader");
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, src.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst.framebuffer);
    const auto x = static_cast<GLint>(std::lround(viewport.x * dst.scale));
    const auto y = static_cast<GLint>(std::lround(viewport.y * dst.scale));
    glBlitFramebuffer(0, 0, src.width, src.height, x, y, x + static_cast<GLint>(std::lround(viewport.z * dst.scale)),
                      y + static_cast<GLint>(std::lround(viewport.w * dst.scale)), GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  std::vector<GlProgramId> run;
  if (material) {
    const std::span<const GlProgramId> passes = GlShaderLibrary::EffectPasses(material->name);
    if (passes.empty()) {
      WarnOnce("effect:" + material->name,
               "Renderer: no image effect answers to material '" + material->name + "'; the frame is copied as it is");
    } else if (pass < 0) {
      run.assign(passes.begin(), passes.end());
    } else if (pass < static_cast<int>(passes.size())) {
      run.push_back(passes[static_cast<size_t>(pass)]);
    } else {
      WarnOnce("effect-pass:" + material->name, "Renderer: material '" + material->name + "' has no pass " +
                                                    std::to_string(pass) + "; the frame is copied as it is");
    }
  }
  if (run.empty()) run.push_back(GlProgramId::Copy);

  BindTarget(dst, viewport);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  for (GlProgramId id : run) {
    const GlShader& sh = program(id);
    sh.Use();
    BindEffectInputs(sh, id == GlProgramId::Copy ? nullptr : material, src.texture);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
