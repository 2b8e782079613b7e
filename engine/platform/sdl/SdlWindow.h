#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context (the
// shaders are kept to what GLSL ES 3.0 also compiles), high-DPI aware,
// resizable, optionally full screen on the desktop's resolution, with vsync
// where the driver allows it. The context is current on the thread that
// made the window for as long as the window lives.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class SdlWindow {
 public:
  struct Options {
    int width = 1280;  // window units (pixels on a normal-DPI screen)
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Lets a Mesa driver take the GL calls on a thread of its own
    // (mesa_glthread), so the game's thread only queues them; a software
    // renderer does its vertex work there. An mesa_glthread already in the
    // environment has the last word.
    bool driverThread = true;
    std::string title = "Nitro Ramps";
  };
  static constexpr int kMinSize = 64;
  static constexpr int kMaxSize = 16384;

  // Null with the reason when there is no display, no GL 3.3 or a size out
  // of range.
  static std::unique_ptr<SdlWindow> Create(const Options& options, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void SwapBuffers();
  // Size of the GL drawable in pixels (larger than the window on high-DPI screens).
  int drawableWidth() const;
  int drawableHeight() const;
  // Drawable pixels per window coordinate.
  float pixelScale() const;
  bool vsync() const { return vsync_; }
  SDL_Window* handle() const { return window_; }
  const std::string& rendererName() const { return rendererName_; }
  const std::string& videoDriver() const { return videoDriver_; }
  // Whether the driver was asked for its own GL thread (see Options).
  bool driverThread() const { return driverThread_; }

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoStarted_ = false;
  bool vsync_ = false;
  bool driverThread_ = false;
  std::string rendererName_;
  std::string videoDriver_;
};

}  // namespace engine
