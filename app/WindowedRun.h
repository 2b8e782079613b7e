#pragma once
// A run in a window: the SDL window with its GL context, the GL renderer,
// the event pump feeding the input state, the sound card fed by the mixer,
// the wall clock and the frame cap. App::Run drives it around each frame
// step; the script runner works the same as in headless runs, so a script
// can take a screenshot at a scripted moment ("screenshot FILE").
//
// Each frame: BeginFrame (events) -> World::Step(FrameTime()) -> script ->
// EndFrame (F12 screenshot, swap, wait for the frame's slot). Until the swap
// the window's back buffer holds the finished frame, UI included, which is
// what screenshots save.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "engine/platform/sdl/FramePacer.h"

namespace engine {
class GlRenderer;
class SdlAudioDevice;
class SdlEventPump;
class SdlWindow;
class World;
}  // namespace engine

namespace app {

class WindowedRun {
 public:
  // When the game has not set a target frame rate.
  static constexpr int kDefaultFrameRate = 60;

  // Null with the reason when no window or GL 3.3 can be had. F12 saves
  // pictures into `screenshotFolder`.
  static std::unique_ptr<WindowedRun> Open(const AppOptions& options, engine::World& world,
                                           std::filesystem::path screenshotFolder, std::string& error);
  ~WindowedRun();
  WindowedRun(const WindowedRun&) = delete;
  WindowedRun& operator=(const WindowedRun&) = delete;

  // Handles the window's events; false once the player closed it.
  bool BeginFrame();
  // Wall-clock seconds since the previous frame began.
  double FrameTime() const { return frameTime_; }
  void EndFrame();

  bool SaveScreenshot(const std::filesystem::path& file, std::string& error) const;
  // The --fps-cap of the open window from now on (unset: the game's own
  // rate; 0: none); benchmarks change it between what they measure.
  static void FpsCap(std::optional<int> cap);
  engine::GlRenderer& renderer() const { return *renderer_; }

  // The script command "screenshot FILE": saves the frame just finished; a
  // headless run has none and logs that it skipped it.
  static void RegisterScriptCommands();

 private:
  explicit WindowedRun(engine::World& world);
  std::filesystem::path NextScreenshotName() const;

  engine::World& world_;
  std::unique_ptr<engine::SdlWindow> window_;
  engine::GlRenderer* renderer_ = nullptr;
  std::unique_ptr<engine::SdlEventPump> pump_;
  std::unique_ptr<engine::SdlAudioDevice> audio_;
  engine::FramePacer pacer_;
  std::filesystem::path screenshotFolder_;
  double startTime_ = 0;
  double frameStart_ = 0;
  double frameTime_ = 1.0 / kDefaultFrameRate;
  bool firstFrame_ = true;
  std::optional<int> fpsCap_;  // --fps-cap: replaces the game's target rate
};

}  // namespace app
