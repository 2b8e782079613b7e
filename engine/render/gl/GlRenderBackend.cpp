#include "engine/render/gl/GlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
  glGenBuffers(static_cast<GLsizei>(b->instanceBuffers_.size()), b->instanceBuffers_.data());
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
  glDeleteBuffers(static_cast<GLsizei>(instanceBuffers_.size()), instanceBuffers_.data());
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

void GlRenderBackend::WarnOnce(const std::string& key, const std::string& message) {
  if (warned_.insert(key).second) Debug::LogWarning(message);
}

// ---- frame and quality ---------------------------------------------------------

void GlRenderBackend::BeginFrame(RenderTarget& screen) {
  frameStart_ = std::chrono::steady_clock::now();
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
  if (limit && !toldLimits_ && (s.antiAliasing >= 2 || s.anisotropicFiltering > 1)) {
    toldLimits_ = true;
    Debug::Log("Renderer: a software renderer draws here; antialiasing, anisotropic and trilinear filtering stay off");
  }
  textures_.anisotropy(limit ? 1 : s.anisotropicFiltering);
  // Between two mip levels costs a software renderer twice the fetches of the nearest one.
  textures_.trilinear(!limit);
  wantedShadowSize_ = s.shadows == ShadowQuality::None ? 0 : std::max(0, s.shadowMapSize);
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
}

void GlRenderBackend::TargetFreed(RenderTarget& target) { targets_.erase(target.id()); }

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
  if (!world_) return;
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
    Uniform(sh, "uShadowOffset", shadow->texelWorldSize * 1.5f);
  }
  Uniform(sh, "uAmbient", Rgb(s.ambientLight) * s.ambientIntensity);
  SetSky(sh, s, lights);
  if (lights.pointCount > 0) {
    // The shaders take 1 / range^2: the fall-off needs no square root.
    std::array<Vector4, GlLightSet::kMaxPointLights> positions = lights.pointPositionRange;
    for (int i = 0; i < lights.pointCount; ++i) {
      Vector4& p = positions[static_cast<size_t>(i)];
      p.w = 1.0f / (p.w * p.w);
    }
    glUniform4fv(sh.Location("uPointPosRange"), lights.pointCount, &positions[0].x);
    glUniform4fv(sh.Location("uPointColor"), lights.pointCount, &lights.pointColor[0].x);
  }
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
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Specified afresh each time, so a draw still reading last frame's grid never holds this one up.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8UI, tiles_.textureWidth(), tiles_.tilesY(), 0, GL_RED_INTEGER, GL_UNSIGNED_BYTE,
               tiles_.texels().data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderBackend::UploadInstances(const std::vector<GlInstance>& instances) {
  // Each upload takes the next buffer of the ring: one still read by a draw
  // in flight is never written, which on some drivers would stall until
  // that draw is done.
  instanceBuffer_ = instanceBuffers_[nextInstanceBuffer_++ % instanceBuffers_.size()];
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max<size_t>(instances.size(), 1) * sizeof(GlInstance)),
               instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
}

void GlRenderBackend::DrawBatch(const GlDrawBatcher::Batch& batch, bool textured) {
  const GlMeshCache::Entry* mesh = meshes_.Get(*batch.mesh, batch.renderer, frame_);
  if (batch.subMesh < 0 || batch.subMesh >= static_cast<int>(mesh->subMeshes.size())) return;
  const Mesh::SubMesh& sub = mesh->subMeshes[static_cast<size_t>(batch.subMesh)];
  if (sub.indexCount == 0 || batch.instanceCount <= 0) return;
  glBindVertexArray(mesh->vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // No base instance in GLSL ES 3.0: the instance attributes point at the batch's slice.
  const size_t base = static_cast<size_t>(batch.firstInstance) * sizeof(GlInstance);
  const auto stride = static_cast<GLsizei>(sizeof(GlInstance));
  auto attribute = [&](GLuint location, GLint size, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offset));
    glVertexAttribDivisor(location, 1);
  };
  for (GLuint c = 0; c < 4; ++c) attribute(4 + c, 4, offsetof(GlInstance, model) + c * 4 * sizeof(float));
  for (GLuint c = 0; c < 3; ++c) attribute(8 + c, 3, offsetof(GlInstance, normalMatrix) + c * 3 * sizeof(float));
  attribute(11, 4, offsetof(GlInstance, color));
  attribute(12, 4, offsetof(GlInstance, emission));
  attribute(13, 4, offsetof(GlInstance, uvTransform));
  if (textured) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(batch.texture ? *batch.texture : nullptr, true, frame_));
  }
  glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(sub.indexStart) * sizeof(uint32_t)),
                          batch.instanceCount);
  ++stats_.drawCalls;
}

bool GlRenderBackend::DrawShadowMap(const CameraFrame& frame, const GlLightSet& lights, const RenderSettings& s,
                                    GlShadowMap::Fitted& fitted) {
  if (!shadowMap_.Resize(wantedShadowSize_)) {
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

  // Casters come from the whole world: one behind the camera still shades what it sees.
  const Frustum box = Frustum::FromMatrix(fitted.viewProjection);
  casters_.clear();
  for (const MeshRenderer* r : World::Current().Subsystem<RenderPipeline>().renderers()) {
    if (!r->castShadows || !r->isActiveAndEnabled()) continue;
    const Mesh* mesh = r->mesh();
    if (!mesh || mesh->subMeshCount() == 0 || mesh->vertexCount() == 0) continue;
    const Matrix4 model = r->transform()->localToWorldMatrix();
    if (!box.Intersects(mesh->bounds().Transformed(model))) continue;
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
  shadowBatcher_.BuildShadowCasters(casters_);
  UploadInstances(shadowBatcher_.instances());
  glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_.framebuffer());
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, shadowMap_.size(), shadowMap_.size());
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Both sides, so open shapes (planes, ramps seen from below) cast too.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  const GlShader& depth = program(GlProgramId::ShadowDepth);
  depth.Use();
  Uniform(depth, "uViewProj", fitted.viewProjection);
  for (const GlDrawBatcher::Batch& b : shadowBatcher_.batches()) DrawBatch(b, false);
  glDisable(GL_POLYGON_OFFSET_FILL);
  stats_.shadowCasters += static_cast<int>(shadowBatcher_.instances().size());
  stats_.shadowMapSize = shadowMap_.size();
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

void GlRenderBackend::DrawCamera(const CameraFrame& frame, RenderTarget& target, const Vector4& viewport) {
  if (!frame.camera) return;
  ++stats_.cameras;
  const Camera& cam = *frame.camera;
  const RenderSettings& settings = World::Current().Subsystem<RenderSettings>();
  const Vector3 eye = cam.transform()->position();
  const GlLightSet lights = GlLightSet::Gather(frame.lights, eye);

  GlShadowMap::Fitted fitted;
  int shadowMode = 0;
  if (lights.hasSun && lights.sunShadows && wantedShadowSize_ > 0 && settings.shadowDistance > 0 &&
      !frame.draws.empty() && DrawShadowMap(frame, lights, settings, fitted)) {
    shadowMode = shadowsSoft_ ? 2 : 1;
  }

  const Target t = Resolve(target);
  BindTarget(t, viewport);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  UploadLightTiles(lights, frame.projection * frame.view, t, viewport);
  batcher_.Build(frame);
  // The sky goes in after the solid world, on the pixels it left, unless
  // sky meshes (drawn without depth) have to go over it.
  const bool skybox = cam.clearFlags == CameraClearFlags::Skybox;
  const bool skyFirst =
      skybox && std::any_of(batcher_.batches().begin(), batcher_.batches().end(),
                            [](const GlDrawBatcher::Batch& b) { return b.pass == GlDrawBatcher::Pass::Background; });
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
      glClear(GL_DEPTH_BUFFER_BIT);
      if (skyFirst) DrawSky(frame, lights, settings, false);
      break;
    case CameraClearFlags::SolidColor: {
      const Color& c = cam.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }

  UploadInstances(batcher_.instances());
  const FogState fog = FogFor(cam, settings);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMode ? shadowMap_.depthTexture() : 0);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDepthFunc(GL_LEQUAL);

  // Each program (every variant is one) gets this camera's uniforms once.
  std::vector<const GlShader*> ready;
  bool particlesDrawn = false;
  auto drawParticles = [&] {
    particlesDrawn = true;
    if (frame.particleCount == 0) return;
    const GlShader& p = program(GlProgramId::Particles, {0, fog.mode, false, false});
    p.Use();
    Uniform(p, "uViewProj", frame.projection * frame.view);
    Uniform(p, "uCameraRight", cam.transform()->right());
    Uniform(p, "uCameraUp", cam.transform()->up());
    Uniform(p, "uCameraPos", eye);
    SetFog(p, fog.params, fog.fade, fog.color);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    const int drawn = particles_->Draw(frame.particles, eye, settings.particleBudget);
    stats_.particles += drawn;
    if (drawn > 0) ++stats_.drawCalls;
    glEnable(GL_CULL_FACE);
  };

  bool skyDrawn = !skybox || skyFirst;
  auto drawSkyBehind = [&] {
    if (skyDrawn) return;
    skyDrawn = true;
    DrawSky(frame, lights, settings, true);
    glEnable(GL_CULL_FACE);
  };

  GlDrawBatcher::Pass pass = GlDrawBatcher::Pass::Background;
  bool first = true;
  const GlShader* current = nullptr;
  for (const GlDrawBatcher::Batch& b : batcher_.batches()) {
    if (first || b.pass != pass) {
      if (b.pass == GlDrawBatcher::Pass::Transparent || b.pass == GlDrawBatcher::Pass::Overlay) drawSkyBehind();
      if (!particlesDrawn && b.pass == GlDrawBatcher::Pass::Overlay) drawParticles();
      first = false;
      pass = b.pass;
      const bool blend = pass == GlDrawBatcher::Pass::Transparent || pass == GlDrawBatcher::Pass::Overlay;
      if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      } else {
        glDisable(GL_BLEND);
      }
      if (pass == GlDrawBatcher::Pass::Overlay) glDisable(GL_DEPTH_TEST);
      else glEnable(GL_DEPTH_TEST);
      current = nullptr;
    }
    // Sky meshes and blended surfaces leave the depth buffer to the solid world.
    glDepthMask(pass == GlDrawBatcher::Pass::Opaque ||
                        (pass == GlDrawBatcher::Pass::Background && b.program != GlProgramId::SkyMesh)
                    ? GL_TRUE
                    : GL_FALSE);
    const GlShader& sh = program(b.program, {shadowMode, fog.mode, b.texture != nullptr, lights.pointCount > 0});
    if (&sh != current) {
      sh.Use();
      current = &sh;
      if (std::find(ready.begin(), ready.end(), &sh) == ready.end()) {
        SetSurfaceUniforms(sh, frame, lights, settings, fog, shadowMode ? &fitted : nullptr, shadowMode);
        ready.push_back(&sh);
      }
    }
    DrawBatch(b, true);
    stats_.instances += b.instanceCount;
  }
  drawSkyBehind();
  if (!particlesDrawn) drawParticles();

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
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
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
