#pragma once
// A real window with a GL 3.3 context for the renderer's tests, made the
// cheapest way this machine allows: SDL's offscreen video driver (Mesa over
// EGL, no display needed), else a private Xvfb on a free display number.
// Without either the test is skipped with the reason.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/sdl/SdlWindow.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

extern char** environ;

class GlTestContext {
 public:
  // Null, with `reason`, when no GL 3.3 window can be had here.
  static std::unique_ptr<GlTestContext> Create(int width, int height, std::string& reason) {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver keeps some allocations for the whole process and is
    // unloaded before the leak check could see where they came from.
    __lsan::ScopedDisabler driverAllocations;
#endif
    auto ctx = std::unique_ptr<GlTestContext>(new GlTestContext());
    engine::SdlWindow::Options options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    std::string error;
    if (!std::getenv("SDL_VIDEODRIVER")) {
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      ctx->window = engine::SdlWindow::Create(options, error);
      if (ctx->window) return ctx;
      reason = "offscreen driver: " + error;
      if (!ctx->StartXvfb(reason)) return nullptr;
      setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    ctx->window = engine::SdlWindow::Create(options, error);
    if (!ctx->window) {
      reason += (reason.empty() ? "" : "; ") + error;
      return nullptr;
    }
    return ctx;
  }

  ~GlTestContext() {
    window.reset();
    if (xvfb_ > 0) {
      kill(xvfb_, SIGTERM);
      waitpid(xvfb_, nullptr, 0);
    }
  }

  std::unique_ptr<engine::SdlWindow> window;

 private:
  GlTestContext() = default;

  bool StartXvfb(std::string& reason) {
    const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
    const char* xvfb = nullptr;
    for (const char* c : candidates) {
      if (access(c, X_OK) == 0) xvfb = c;
    }
    if (!xvfb) {
      reason += "; no Xvfb installed";
      return false;
    }
    for (int display = 100 + getpid() % 400, tries = 0; tries < 20; ++display, ++tries) {
      if (std::filesystem::exists("/tmp/.X" + std::to_string(display) + "-lock")) continue;
      const std::string name = ":" + std::to_string(display);
      const char* argv[] = {xvfb, name.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", nullptr};
      if (posix_spawn(&xvfb_, xvfb, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) continue;
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
      for (int wait = 0; wait < 100 && !std::filesystem::exists(socket); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
      }
      if (std::filesystem::exists(socket)) {
        setenv("DISPLAY", name.c_str(), 1);
        return true;
      }
      kill(xvfb_, SIGTERM);
      waitpid(xvfb_, nullptr, 0);
      xvfb_ = 0;
    }
    reason += "; Xvfb did not start";
    return false;
  }

  pid_t xvfb_ = 0;
};

// Skips the test when no GL window can be had; else `ctx` holds it.
#define NITRO_REQUIRE_GL(ctx, width, height)                                   \
  std::string glSkipReason_;                                                   \
  auto ctx = GlTestContext::Create((width), (height), glSkipReason_);          \
  if (!ctx) GTEST_SKIP() << "no OpenGL 3.3 window here: " << glSkipReason_
