// The game itself, windowed, as a player runs it: the release binary's own
// start-up (App::Run), 10 s of the settled menu, then the autopilot drives
// hard_10 from the start screen (fly-by and countdown included) to the
// finish, then 10 s of the win screen as it is (the course's spinning coins
// and the celebration's fireworks go on behind it), then 10 s more over a
// world made to stand still (clock at time scale 0, fireworks and spinners
// off): what a panel over a frozen world costs. The drive is
// uncapped (--fps-cap 0), so its frame is what the machine can do; the menu
// and the win screen run at the game's own rate, as a player sees them.
//
// Each phase prints frame p50/p99, frames a second, the process's CPU per
// frame over all its threads (the driver's included; from /proc), the cores
// that keeps busy, and the peak resident memory of the phase (the peak is
// reset where a phase starts, so each phase shows its own).
//
// Needs a display: DISPLAY=:N (Xvfb) or SDL_VIDEODRIVER=offscreen.
//
//   bench_drive                               hard_10, uncapped, 1280x720
//   bench_drive --level hard:3 --fps-cap 60   another level, the game's cap
//   bench_drive --glthread off                without Mesa's driver thread
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/LevelLaunch.h"
#include "app/WindowedRun.h"
#include "engine/core/Debug.h"
#include "engine/core/ScriptRunner.h"
#include "engine/core/World.h"
#include "game/content/GamePlayScene.h"
#include "game/framework/GUIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ObjectRotator.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Goals on this machine (llvmpipe at 1280x720).
constexpr double kDriveP50GoalMs = 8.3;
constexpr double kDriveMemoryGoalMib = 150;
constexpr double kMenuCoresGoal = 0.1;
constexpr double kMenuMemoryGoalMib = 100;
constexpr double kWinCoresGoal = 0.3;
// The menu has laid itself out and shown its first screen by then.
constexpr int kSettleFrames = 60;
// A run that has not finished by then has gone wrong.
constexpr double kGiveUpSeconds = 300;

// CPU seconds of the whole process, every thread.
double ProcessCpuSeconds() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name may hold spaces: fields count from after its ')'.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::stod(field);  // utime, stime
    if (i == 15) break;
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double StatusMib(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::string(key).size())) / 1024.0;  // kB
  }
  return 0;
}

// From here on the peak resident memory starts at what is resident now.
void ResetPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

struct Phase {
  explicit Phase(std::string phaseName) : name(std::move(phaseName)) {}
  std::string name;
  Clock::time_point start{}, last{};
  double cpuStart = 0, cpu = 0, wall = 0, peakMib = 0;
  std::vector<double> frameMs;

  void Begin() {
    ResetPeakMemory();
    start = last = Clock::now();
    cpuStart = ProcessCpuSeconds();
    frameMs.clear();
  }
  // One call per frame, after the frame's step.
  void Frame() {
    const Clock::time_point now = Clock::now();
    frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
  // Frame() that ends the phase once it has lasted `seconds`: true then.
  bool Lasted(double seconds) {
    Frame();
    if (Seconds() < seconds) return false;
    End();
    return true;
  }
  double Seconds() const { return std::chrono::duration<double>(Clock::now() - start).count(); }
  void End() {
    wall = Seconds();
    cpu = ProcessCpuSeconds() - cpuStart;
    peakMib = StatusMib("VmHWM:");
  }
  double Percentile(double p) const {
    if (frameMs.empty()) return 0;
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())))];
  }
  double CpuMsPerFrame() const { return frameMs.empty() ? 0 : cpu * 1000.0 / static_cast<double>(frameMs.size()); }
  double Cores() const { return wall > 0 ? cpu / wall : 0; }
  void Print() const {
    std::printf("  %-6s %6zu frames in %5.1f s: p50 %6.2f ms, p99 %6.2f ms, %6.1f fps; CPU %6.1f ms a frame, "
                "%5.2f cores; peak %6.1f MiB\n",
                name.c_str(), frameMs.size(), wall, Percentile(0.5), Percentile(0.99),
                wall > 0 ? static_cast<double>(frameMs.size()) / wall : 0.0, CpuMsPerFrame(), Cores(), peakMib);
  }
};

struct Bench {
  enum class Step { Settle, Menu, Loading, Drive, Celebrate, Win, Still, Done };
  Step step = Step::Settle;
  int settled = 0;
  double menuSeconds = 10, winSeconds = 10;
  app::AppOptions drive;  // the level to launch
  int driveCap = 0;
  Phase menu{"menu"}, driving{"drive"}, win{"win"}, still{"still"};
  Clock::time_point driveStart{};
  bool finished = false;
  bool failed = false;
  std::string problem;

  engine::ScriptResult Advance() {
    using engine::ScriptResult;
    switch (step) {
      case Step::Settle:
        if (++settled < kSettleFrames) return ScriptResult::Again();
        menu.Begin();
        step = Step::Menu;
        return ScriptResult::Again();
      case Step::Menu:
        if (!menu.Lasted(menuSeconds)) return ScriptResult::Again();
        app::WindowedRun::FpsCap(driveCap);
        app::LevelLaunch::Start(drive);
        driveStart = Clock::now();
        step = Step::Loading;
        return ScriptResult::Again();
      case Step::Loading:
        // The gameplay scene replaces the menu at the end of the frame that asked for it.
        if (!game::GameManager::Instance()) return TimedOut() ? Fail("the gameplay scene did not load") : Again();
        driving.Begin();
        step = Step::Drive;
        return ScriptResult::Again();
      case Step::Drive: {
        driving.Frame();
        const game::GameManager* run = game::GameManager::Instance();
        if (!run) return Fail("the run went away before its finish");
        // The count-in holds the clock with isPaused too, so a failed run is
        // told by the revive offer (or the fail screen) it opens.
        if (const game::GUIManager* gui = game::GUIManager::Instance();
            gui && (gui->CURRENTSCREENNAME() == game::KTScreenName::Revive ||
                    gui->CURRENTSCREENNAME() == game::KTScreenName::Lose)) {
          return Fail("the autopilot's run failed");
        }
        if (!run->isLevelComplete) return TimedOut() ? Fail("the run did not finish") : Again();
        driving.End();
        app::WindowedRun::FpsCap(std::nullopt);
        finished = true;
        step = Step::Celebrate;
        return ScriptResult::Again();
      }
      case Step::Celebrate: {
        const game::GUIManager* gui = game::GUIManager::Instance();
        if (!gui || gui->CURRENTSCREENNAME() != game::KTScreenName::Win || !gui->CURRENTPANEL()) {
          return TimedOut() ? Fail("the win screen did not open") : Again();
        }
        win.Begin();
        step = Step::Win;
        return ScriptResult::Again();
      }
      case Step::Win:
        if (!win.Lasted(winSeconds)) return ScriptResult::Again();
        // The panel over a world that stands still: the game clock stopped,
        // the celebration's fireworks off, and the coins and canisters,
        // which turn a step every frame whatever the clock, stopped.
        engine::Time::timeScale(0);
        if (game::GameManager* run = game::GameManager::Instance(); run && run->winingParticles) {
          run->winingParticles->SetActive(false);
        }
        for (game::ObjectRotator* spinner : engine::FindObjectsOfType<game::ObjectRotator>()) spinner->enabled(false);
        still.Begin();
        step = Step::Still;
        return ScriptResult::Again();
      case Step::Still:
        if (!still.Lasted(winSeconds)) return ScriptResult::Again();
        step = Step::Done;
        return ScriptResult::Quit();
      case Step::Done: break;
    }
    return ScriptResult::Quit();
  }
  bool TimedOut() const {
    return std::chrono::duration<double>(Clock::now() - driveStart).count() > kGiveUpSeconds;
  }
  static engine::ScriptResult Again() { return engine::ScriptResult::Again(); }
  engine::ScriptResult Fail(const std::string& why) {
    failed = true;
    problem = why;
    return engine::ScriptResult::Quit();
  }
};

Bench bench;

const char* Met(bool met) { return met ? "met" : "MISSED"; }

}  // namespace

int main(int argc, char** argv) {
  std::string level = "hard:10";
  std::string fpsCap = "0";  // of the drive
  std::string width = "1280", height = "720";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--level" && hasValue) level = argv[++i];
    else if (a == "--fps-cap" && hasValue) fpsCap = argv[++i];
    else if (a == "--width" && hasValue) width = argv[++i];
    else if (a == "--height" && hasValue) height = argv[++i];
    else if (a == "--menu-seconds" && hasValue) bench.menuSeconds = std::atof(argv[++i]);
    else if (a == "--win-seconds" && hasValue) bench.winSeconds = std::atof(argv[++i]);
    else if (a == "--glthread" && hasValue) setenv("mesa_glthread", std::string(argv[++i]) == "off" ? "false" : "true", 1);
    else {
      std::fprintf(stderr,
                   "usage: bench_drive [--level hard:N] [--fps-cap N] [--width N] [--height N]\n"
                   "                   [--menu-seconds S] [--win-seconds S] [--glthread on|off]\n");
      return 2;
    }
  }
  char dir[] = "/tmp/bench_drive.XXXXXX";
  if (!mkdtemp(dir)) {
    std::perror("bench_drive: mkdtemp");
    return 2;
  }
  const fs::path data = dir;
  std::ofstream(data / "drive.script") << "bench drive\n";
  std::vector<std::string> args = {"--autopilot", "--width", width, "--height", height,
                                   "--data-dir", data.string(), "--script", (data / "drive.script").string(),
                                   "--log-level", "warn"};
  app::AppOptions options;
  std::string error;
  if (!app::AppOptions::Parse(args, options, error) ||
      !app::AppOptions::Parse({"--level", level, "--fps-cap", fpsCap}, bench.drive, error)) {
    std::fprintf(stderr, "bench_drive: %s\n", error.c_str());
    return 2;
  }
  bench.driveCap = bench.drive.fpsCap.value_or(0);
  engine::ScriptRunner::Register("bench drive", [](const engine::ScriptCall&) { return bench.Advance(); });
  const int status = app::App::Run(options);
  std::error_code ec;
  fs::remove_all(data, ec);

  std::printf("bench_drive: %s at %sx%s, drive's fps cap %s, mesa_glthread %s\n", level.c_str(), width.c_str(),
              height.c_str(), fpsCap.c_str(), std::getenv("mesa_glthread") ? std::getenv("mesa_glthread") : "unset");
  if (status != 0 || bench.failed || !bench.finished || bench.step != Bench::Step::Done) {
    std::fprintf(stderr, "bench_drive: %s (game status %d)\n",
                 bench.problem.empty() ? "the run ended early" : bench.problem.c_str(), status);
    return 1;
  }
  bench.menu.Print();
  bench.driving.Print();
  bench.win.Print();
  bench.still.Print();
  const double driveP50 = bench.driving.Percentile(0.5);
  const bool goals = driveP50 <= kDriveP50GoalMs && bench.driving.peakMib <= kDriveMemoryGoalMib &&
                     bench.menu.Cores() <= kMenuCoresGoal && bench.menu.peakMib <= kMenuMemoryGoalMib &&
                     bench.still.Cores() <= kWinCoresGoal;
  std::printf("  goals: drive p50 <= %.1f ms %s, drive peak <= %.0f MiB %s, menu <= %.1f core %s, "
              "menu peak <= %.0f MiB %s, still win screen <= %.1f core %s\n",
              kDriveP50GoalMs, Met(driveP50 <= kDriveP50GoalMs), kDriveMemoryGoalMib,
              Met(bench.driving.peakMib <= kDriveMemoryGoalMib), kMenuCoresGoal, Met(bench.menu.Cores() <= kMenuCoresGoal),
              kMenuMemoryGoalMib, Met(bench.menu.peakMib <= kMenuMemoryGoalMib), kWinCoresGoal,
              Met(bench.still.Cores() <= kWinCoresGoal));
  return goals ? 0 : 1;
}
