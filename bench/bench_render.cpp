// Frame times of the GL renderer on a busy scene: 300+ lit, shadow-casting
// objects, 8 point lights, about 200 particles, the sun's shadow map, and 50
// UI widgets, at 1280x720. Run it in a window (DISPLAY, e.g. Xvfb :99 for
// Mesa's software renderer); without one it falls back to SDL's offscreen
// driver and says so. As the game does, it asks a Mesa driver to take the
// GL calls on a thread of its own (mesa_glthread=false in the environment
// turns that off), so submission is the game thread's part of the work.
//
//   bench_render [--frames N] [--width W] [--height H] [--all-levels]
//
// Reports p50 and p99 of the CPU submission (the pipeline's start to the
// last GL call of the UI) and of the whole frame (frame step, swap, and the
// GPU done with it), at the default quality level and, with --all-levels,
// at each of the six; also the CPU time a frame took over all threads (a
// software renderer's workers included) and on the game's thread alone,
// which vary less than wall times on a busy machine, and how many shadow
// maps a frame drew. The still scene keeps its shadow map from frame to
// frame; the "redrawn" row has it drawn every frame, as a moving camera
// does. Goals at the default level on Mesa's llvmpipe with 15 cores, for
// both rows: submission p50 <= 1.5 ms, whole frame p50 <= 6.7 ms; the exit
// status is 3 when they are missed.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/content/RenderTestScene.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/platform/sdl/SdlEventPump.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

struct Result {
  double submit50, submit99, frame50, frame99;
  double cpuPerFrame;       // all threads: the software renderer's workers included
  double mainCpuPerFrame;   // the game's own thread
  double shadowMapsPerFrame;  // drawn afresh (an unchanged map is kept)
};

double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

Result Measure(World& world, SdlWindow& window, SdlEventPump& pump, GlRenderer& renderer, int frames) {
  std::vector<double> submit, whole;
  for (int i = 0; i < 60; ++i) {  // warm up: caches, shader variants, particles at their steady count
    pump.Pump(world);
    world.Step(1.0 / 60.0);
    window.SwapBuffers();
  }
  renderer.WaitForGpu();
  const double cpu0 = ProcessCpuMs(), main0 = ThreadCpuMs();
  int shadowMaps = 0;
  for (int i = 0; i < frames; ++i) {
    const auto start = Clock::now();
    pump.Pump(world);
    world.Step(1.0 / 60.0);
    window.SwapBuffers();
    renderer.WaitForGpu();
    whole.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    submit.push_back(renderer.stats().submitMilliseconds);
    shadowMaps += renderer.stats().shadowMapsDrawn;
  }
  return {Percentile(submit, 0.5), Percentile(submit, 0.99), Percentile(whole, 0.5), Percentile(whole, 0.99),
          (ProcessCpuMs() - cpu0) / frames, (ThreadCpuMs() - main0) / frames,
          static_cast<double>(shadowMaps) / frames};
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600, width = 1280, height = 720;
  bool allLevels = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
    else if (a == "--width" && i + 1 < argc) width = std::atoi(argv[++i]);
    else if (a == "--height" && i + 1 < argc) height = std::atoi(argv[++i]);
    else if (a == "--all-levels") allLevels = true;
    else {
      std::fprintf(stderr, "usage: bench_render [--frames N] [--width W] [--height H] [--all-levels]\n");
      return 2;
    }
  }
  Debug::SetStderr(false);
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    std::printf("no DISPLAY: using SDL's offscreen driver (start Xvfb and set DISPLAY to measure in a window)\n");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  SdlWindow::Options options;
  options.width = width;
  options.height = height;
  options.vsync = false;
  std::string error;
  auto window = SdlWindow::Create(options, error);
  if (!window) {
    std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    return 1;
  }
  int status = 0;
  {
    World world;
    Resources::SetRoot(NITRO_SOURCE_ASSETS);
    SdlEventPump pump(*window);
    GlRenderer* renderer = GlRenderer::Install(world, error);
    if (!renderer) {
      std::fprintf(stderr, "bench_render: %s\n", error.c_str());
      return 1;
    }
    game::RenderTestScene::Options scene;
    scene.props = 300;
    scene.pointLights = 8;
    scene.widgets = 21;  // two widgets each, with the fixed HUD's nine: 51
    scene.motion = false;  // every lamp lit all the time
    game::RenderTestScene::Register("Bench", scene);
    world.LoadScene("Bench");
    world.FlushSceneLoad();
    world.StepFrames(2);

    int widgets = 0;
    for (Canvas* c : Canvas::AllCanvases()) widgets += static_cast<int>(c->gameObject()->GetComponentsInChildren<Graphic>().size());
    const RenderPipeline& pipeline = world.Subsystem<RenderPipeline>();
    const int defaultLevel = QualitySettings::GetQualityLevel();

    std::printf("GL_RENDERER: %s, video driver %s, driver thread %s\n", renderer->rendererName().c_str(),
                window->videoDriver().c_str(), window->driverThread() ? "asked for (mesa_glthread)" : "off");
    std::printf("scene: %dx%d, %zu renderers, %zu lights, %d UI widgets\n", window->drawableWidth(),
                window->drawableHeight(), pipeline.renderers().size(), pipeline.lights().size(), widgets);
    std::printf("%-7s %-9s %8s %8s %8s %8s %8s %8s %6s %6s %9s %8s %7s\n", "level", "", "sub p50", "sub p99", "frm p50",
                "frm p99", "cpu/frm", "main/frm", "draws", "parts", "shadowmap", "maps/frm", "casters");
    for (int level = 0; level < kQualityLevelCount; ++level) {
      if (!allLevels && level != defaultLevel) continue;
      QualitySettings::SetQualityLevel(level);
      // The scene stands still, so its shadow map is drawn once and kept. A
      // moving camera or caster has it drawn every frame: measured too, at
      // the default level, and held to the same goals.
      for (const bool redraw : {false, true}) {
        if (redraw && level != defaultLevel) continue;
        renderer->shadowCache(!redraw);
        const Result r = Measure(world, *window, pump, *renderer, frames);
        const GlRenderer::Stats& s = renderer->stats();
        std::printf("%-7d %-9s %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %6d %6d %9d %8.2f %7d%s\n", level,
                    redraw ? "redrawn" : QualitySettings::LevelName(level), r.submit50, r.submit99, r.frame50,
                    r.frame99, r.cpuPerFrame, r.mainCpuPerFrame, s.drawCalls + s.uiDrawCalls, s.particles,
                    s.shadowMapSize, r.shadowMapsPerFrame, s.shadowCasters,
                    level == defaultLevel && !redraw ? "  (default)" : "");
        if (level == defaultLevel && (r.submit50 > 1.5 || r.frame50 > 6.7)) status = 3;
      }
      renderer->shadowCache(true);
    }
    std::printf("milliseconds; goals at the default level: submission p50 <= 1.5, whole frame p50 <= 6.7%s\n",
                status ? " (missed)" : " (met)");
    renderer->Shutdown();
  }
  return status;
}
