/*
 * Puts a GL backend behind the render pipeline and finishes each frame by showing the world that
 * backend drew and drawing the UI over it. Install keeps a raw pointer to the backend, which the
 * pipeline owns, and that pointer doubles as the running flag: while it is null the frame
 * callbacks do nothing and the reading methods return false. OnInput records the window's size for
 * OnRender and ReadFrame, so it has to come before them. SaveScreenshot builds on ReadFrame.
 */
#include "engine/render/gl/GlRenderer.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <stb/stb_image_write.h>

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/gl/GlUiRenderer.h"
#include "engine/ui/Text.h"

namespace engine {

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  // Texts measure as they are drawn only while this draws them.
  if (backend_) Text::SetDefaultFont(nullptr);
}

GlRenderer* GlRenderer::Install(World& world, std::string& error) {
  // Installing twice gives the same renderer back. One that was shut down is not returned here: it
  // goes through the whole set-up again and gets a new backend.
  if (GlRenderer* existing = world.GetSubsystem<GlRenderer>(); existing && existing->running()) return existing;
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Two digits make one number to compare: 3.2 gives 32 and is refused, 4.0 gives 40 and passes.
  if (major * 10 + minor < 33) {
    error = "the renderer needs OpenGL 3.3, this context has " + std::to_string(major) + "." + std::to_string(minor);
    return nullptr;
  }
  // Made before the world is changed, so a failure leaves the pipeline with the backend it had.
  std::unique_ptr<GlRenderBackend> backend = GlRenderBackend::Create(error);
  if (!backend) return nullptr;
  RenderPipeline& pipeline = world.Subsystem<RenderPipeline>();
  GlRenderer* renderer = world.GetSubsystem<GlRenderer>();
  if (!renderer) renderer = world.AddSubsystem<GlRenderer>();
  // Taken before the move below, which leaves the local pointer empty.
  renderer->backend_ = backend.get();
  pipeline.backend(std::move(backend));
  std::shared_ptr<Font> font = Resources::LoadFont(kDefaultFont);
  if (!font) Debug::LogError(std::string("UI: the default font ") + kDefaultFont + " is missing; texts are not drawn");
  // Texts without a font of their own are drawn in this one: layouts measure them in it too.
  Text::SetDefaultFont(font);
  renderer->ui_ = std::make_unique<GlUiRenderer>(*renderer->backend_, std::move(font));
  // A null name cannot be made into a std::string, hence the fallback.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  renderer->rendererName_ = name ? name : "unknown";
  // The size is set at once, so a frame drawn before the next OnInput does not use the initial 1
  // by 1.
  renderer->OnInput();
  return renderer;
}

void GlRenderer::Shutdown() {
  if (!backend_) return;
  // The UI renderer was built on the backend, so it goes while the pipeline still owns that.
  ui_.reset();
  backend_ = nullptr;
  Text::SetDefaultFont(nullptr);
  if (RenderPipeline* pipeline = World::Current().GetSubsystem<RenderPipeline>()) pipeline->backend(nullptr);
}

void GlRenderer::OnInput() {
  if (!backend_) return;
  // Cameras map their rectangles with the pipeline's size: keep it the window's.
  width_ = Screen::width();
  height_ = Screen::height();
  World::Current().Subsystem<RenderPipeline>().SetScreenSize(width_, height_);
}

void GlRenderer::OnRender() {
  if (!backend_) return;
  backend_->PresentWorld(width_, height_);
  ui_->Draw(width_, height_);
  const GlRenderBackend::Stats& w = backend_->stats();
  stats_.cameras = w.cameras;
  stats_.drawCalls = w.drawCalls;
  stats_.instances = w.instances;
  stats_.shadowCasters = w.shadowCasters;
  stats_.particles = w.particles;
  stats_.blits = w.blits;
  stats_.worldWidth = w.worldWidth;
  stats_.worldHeight = w.worldHeight;
  stats_.samples = w.samples;
  stats_.shadowMapSize = w.shadowMapSize;
  stats_.shadowMapsDrawn = w.shadowMapsDrawn;
  stats_.uiDrawCalls = ui_->lastDrawCalls();
  stats_.uiVertices = ui_->lastVertices();
  stats_.submitMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - backend_->frameStart()).count();
}

bool GlRenderer::softwareRenderer() const { return backend_ && backend_->softwareRenderer(); }

void GlRenderer::softwareLimits(bool on) {
  if (backend_) backend_->softwareLimits(on);
}

void GlRenderer::shadowCache(bool on) {
  if (backend_) backend_->shadowCache(on);
}

void GlRenderer::WaitForGpu() const {
  if (backend_) glFinish();
}

bool GlRenderer::ReadFrame(std::vector<uint8_t>& rgb, int& width, int& height) const {
  if (!backend_) return false;
  width = width_;
  height = height_;
  // Widened before multiplying, so the product is not worked out in int.
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  rgb.resize(static_cast<size_t>(width) * height * 3);
  // GL's rows run bottom to top; images top to bottom.
  for (int y = 0; y < height; ++y) {
    // With 720 rows, y = 0 copies GL's row 719 and y = 719 copies row 0; alpha is dropped on the
    // way.
    const uint8_t* src = &rgba[static_cast<size_t>(height - 1 - y) * width * 4];
    uint8_t* dst = &rgb[static_cast<size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 0];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  return true;
}

bool GlRenderer::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  if (!ReadFrame(rgb, w, h)) {
    error = "there is no frame to capture";
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    error = "cannot make the folder " + file.parent_path().string() + ": " + ec.message();
    return false;
  }
  // Written beside and renamed, so a full disk leaves no half picture.
  std::filesystem::path partial = file;
  partial += ".partial";
  // Cleared so that an old errno is not reported as the reason; if it is still 0 the message goes
  // without one.
  errno = 0;
  if (!stbi_write_png(partial.string().c_str(), w, h, 3, rgb.data(), w * 3)) {
    error = "cannot write " + file.string() + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    std::filesystem::remove(partial, ec);
    return false;
  }
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    error = "cannot write " + file.string() + ": " + ec.message();
    // The message is already built, so ec can be overwritten.
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

}  // namespace engine
