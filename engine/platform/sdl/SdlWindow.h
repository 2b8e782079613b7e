#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context (the
// shaders are kept to what GLSL ES 3.0 also compiles), high-DPI aware,
// resizable, with vsync where the driver allows it.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class SdlWindow {
 public:
  struct Options {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Nitro Ramps";
  };

  // Null with the reason when there is no display or no GL 3.3.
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
  SDL_Window* handle() const { return window_; }
  const std::string& rendererName() const { return rendererName_; }

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string rendererName_;
};

}  // namespace engine
