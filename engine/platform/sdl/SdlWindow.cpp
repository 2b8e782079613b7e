/*
 * Brings up SDL video, a window and a GL context in a fixed order, storing each in the object as
 * soon as it exists. An early return then lets the unique_ptr run the destructor, which undoes
 * just the steps that were reached. The GL attributes have to be set before the window is created,
 * and the context has to be current before the gl calls that check the version. The size queries
 * ask SDL afresh, so they follow resizes.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::Create(const Options& options, std::string& error) {
  // Both limits are inclusive (64 and 16384 pass, 63 does not), and the test comes before the
  // environment or SDL is touched.
  if (options.width < kMinSize || options.height < kMinSize || options.width > kMaxSize ||
      options.height > kMaxSize) {
    error = "a window of " + std::to_string(options.width) + "x" + std::to_string(options.height) +
            " is out of range; width and height go from " + std::to_string(kMinSize) + " to " +
            std::to_string(kMaxSize);
    return nullptr;
  }
  // The constructor is private, out of reach for std::make_unique, so this member function calls
  // new itself.
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  // Mesa reads this as it first opens the display's GL, before the context.
  // Unless told to keep quiet, it prints that the environment set it.
  if (options.driverThread && !std::getenv("mesa_glthread")) {
    setenv("mesa_glthread", "true", 1);
    setenv("MESA_DEBUG", "silent", 0);
  }
  // Read back from the environment rather than from the options, so a value set beforehand counts:
  // "false" there gives false even with options.driverThread on, and "true" gives true with it
  // off.
  const char* glthread = std::getenv("mesa_glthread");
  w->driverThread_ = glthread && (std::string_view(glthread) == "true" || std::string_view(glthread) == "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system (no display?): ") + SDL_GetError();
    return nullptr;
  }
  // Set only after the start succeeded, because the destructor quits the subsystems by this flag
  // and SDL counts starts against quits.
  w->videoStarted_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  w->videoDriver_ = driver ? driver : "";
  // SDL falls back on its offscreen driver when it finds no display; a game
  // nobody can see is only wanted when asked for by name.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (w->videoDriver_ == "offscreen" && !(asked && std::string_view(asked) == "offscreen")) {
    error = "no display found (DISPLAY is not set); run it under Xvfb (Xvfb :99 & DISPLAY=:99 scripts/run), "
            "unseen with SDL_VIDEODRIVER=offscreen, or without a window";
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, kMinSize, kMinSize);
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Major and minor fold into one number: 3.2 gives 32 and is refused, 3.3 gives 33 and passes,
  // 4.0 gives 40. Values left at 0 by a failed query are refused too.
  if (major * 10 + minor < 33) {
    error = "the driver gave OpenGL " + std::to_string(major) + "." + std::to_string(minor) + ", the game needs 3.3";
    return nullptr;
  }
  // SDL answers 0 when it accepts an interval, so plain vsync (1) is tried only after adaptive
  // (-1) was refused, and vsync_ ends false only when both were.
  if (options.vsync) {
    // Adaptive vsync first (a late frame tears rather than waits a whole refresh).
    w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    if (!w->vsync_) Debug::LogWarning("No vsync on this driver; the frame cap alone paces the game");
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  // glGetString can return null, which must not reach std::string, hence the fallback texts.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  w->rendererName_ = renderer ? renderer : "unknown";
  Debug::Log("OpenGL renderer: " + w->rendererName_ + " (" + (version ? version : "?") + "), video driver " +
             w->videoDriver_ + ", drawable " + std::to_string(w->drawableWidth()) + "x" +
             std::to_string(w->drawableHeight()) + (w->driverThread_ ? ", driver thread asked for" : ""));
  return w;
}

// Takes things down in the reverse of Create's order; each test skips a step that Create never
// reached.
SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(window_); }

int SdlWindow::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int SdlWindow::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

// A window 1280 units wide with a drawable of 2560 pixels gives 2. A width of 0 gives 1 instead of
// a division by zero.
float SdlWindow::pixelScale() const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  return ww > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(ww) : 1.0f;
}

}  // namespace engine
