/*
 * Builds, paces and takes down the windowed side of a run. The parts depend on each other, so Open
 * creates window, pump, renderer and sound in that order and the destructor undoes it with care
 * for the GL context. The file-wide active pointer lets the static FpsCap and the script command
 * reach the open run. The world is borrowed and must outlive the run, since the destructor still
 * writes to it.
 */
#include "app/WindowedRun.h"

#include <ctime>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/ScriptRunner.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/SdlAudioDevice.h"
#include "engine/platform/sdl/SdlEventPump.h"
#include "engine/platform/sdl/SdlUrlOpener.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/gl/GlRenderer.h"

namespace app {

namespace {
// The run the screenshot command captures from; null in headless runs.
WindowedRun* active = nullptr;
}  // namespace

WindowedRun::WindowedRun(engine::World& world) : world_(world) {}

// On failure the half-built run is destroyed on return, so the destructor has to cope with parts
// that were not made. The sound device is not checked: later uses test for null, and the run can
// go on without it.
std::unique_ptr<WindowedRun> WindowedRun::Open(const AppOptions& options, engine::World& world,
                                               std::filesystem::path screenshotFolder, std::string& error) {
  using namespace engine;
  std::unique_ptr<WindowedRun> run(new WindowedRun(world));
  SdlWindow::Options window;
  window.width = options.width;
  window.height = options.height;
  window.fullscreen = options.fullscreen;
  // A cap of its own replaces vsync too: the display's rate would hold it.
  if (options.fpsCap) window.vsync = false;
  run->fpsCap_ = options.fpsCap;
  run->window_ = SdlWindow::Create(window, error);
  if (!run->window_) return nullptr;
  // The pump sets the screen size first, so the renderer starts at the window's.
  run->pump_ = std::make_unique<SdlEventPump>(*run->window_);
  // A plain pointer that this class does not delete; the destructor just shuts the renderer down.
  run->renderer_ = GlRenderer::Install(world, error);
  if (!run->renderer_) return nullptr;
  run->audio_ = SdlAudioDevice::Open(world.Subsystem<AudioMixer>());
  run->screenshotFolder_ = std::move(screenshotFolder);
  run->startTime_ = run->pacer_.now();
  // The clock starts near 0 when the window opens. It holds a raw pointer to the run, which is why
  // the destructor must take it out of the world again.
  world.SetRealtimeClock([raw = run.get()] { return raw->pacer_.now() - raw->startTime_; });
  world.app().urlOpener = [](const std::string& url) { SdlUrlOpener::Open(url); };
  // Set last, so a run that failed to open is not offered to scripts.
  active = run.get();
  return run;
}

WindowedRun::~WindowedRun() {
  if (active == this) active = nullptr;
  world_.SetRealtimeClock(nullptr);
  world_.app().urlOpener = nullptr;
  // The sound card stops pulling before anything it mixes from can go, and
  // every GL object goes while the context still exists.
  audio_.reset();
  // Null when the window or the renderer could not be created.
  if (renderer_) renderer_->Shutdown();
  // The pump was built on a reference to the window, so it goes first.
  pump_.reset();
  window_.reset();
}

bool WindowedRun::BeginFrame() {
  const double now = pacer_.now();
  // The first frame has no predecessor: frameStart_ is still 0, and the difference would be the
  // whole clock reading. It gets 1/60 s instead.
  frameTime_ = firstFrame_ ? 1.0 / kDefaultFrameRate : now - frameStart_;
  frameStart_ = now;
  firstFrame_ = false;
  // Once the check fails the device is dropped, and the rest of the run goes without it.
  if (audio_ && !audio_->Check()) audio_.reset();
  const bool open = pump_->Pump(world_);
  // EndFrame skips the swap for an unchanged frame, so an uncovered window would keep its damaged
  // picture unless a redraw is asked for.
  if (pump_->TakeExposed()) renderer_->RedrawNextFrame();
  return open;
}

void WindowedRun::EndFrame() {
  if (pump_->TakeScreenshotRequest()) {
    const std::filesystem::path file = NextScreenshotName();
    std::string error;
    if (SaveScreenshot(file, error)) engine::Debug::Log("Screenshot saved to " + file.string());
    else engine::Debug::LogError("Screenshot not saved: " + error);
  }
  // An unchanged frame is already on the screen: no swap, nothing drawn.
  if (!renderer_->frameUnchanged()) window_->SwapBuffers();
  const int target = engine::Application::targetFrameRate();
  // A set cap wins even when it is 0. Unset, a game target of 30 gives 30, and a target of 0 or
  // less gives 60. The target is read each frame, so a change takes effect at once.
  pacer_.Wait(fpsCap_ ? *fpsCap_ : target > 0 ? target : kDefaultFrameRate);
}

// Does nothing without an open window. Only the pacing changes: vsync stays as Open chose it.
void WindowedRun::FpsCap(std::optional<int> cap) {
  if (active) active->fpsCap_ = cap;
}

bool WindowedRun::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
  return renderer_->SaveScreenshot(file, error);
}

std::filesystem::path WindowedRun::NextScreenshotName() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path file = screenshotFolder_ / (std::string("nitro-ramps-") + stamp + ".png");
  std::error_code ec;
  // Names go down to the second, so a second picture in the same second gets "-2" and a third
  // "-3". With the error code, a failing lookup counts as "not there" and ends the loop instead of
  // throwing.
  for (int n = 2; std::filesystem::exists(file, ec); ++n) {
    file = screenshotFolder_ / (std::string("nitro-ramps-") + stamp + "-" + std::to_string(n) + ".png");
  }
  return file;
}

void WindowedRun::RegisterScriptCommands() {
  using engine::ScriptCall;
  using engine::ScriptResult;
  // The handler reads active when the command runs, not when it is registered, so registering
  // before the window opens works. FILE is used as given and not placed in the screenshot folder.
  engine::ScriptRunner::Register("screenshot", [](const ScriptCall& call) {
    if (call.args.size() != 1) return ScriptResult::Malformed("screenshot FILE");
    if (!active) {
      engine::Debug::Log("screenshot " + call.args[0] + " skipped: a headless run draws no frames");
      // Counts as success, so one script can serve runs with and without a window.
      return ScriptResult::Ok();
    }
    std::string error;
    if (!active->SaveScreenshot(call.args[0], error)) return ScriptResult::Fail("screenshot: " + error);
    engine::Debug::Log("Screenshot saved to " + call.args[0]);
    return ScriptResult::Ok();
  });
}

}  // namespace app
