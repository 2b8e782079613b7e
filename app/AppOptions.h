#pragma once
// The command line of nitro-ramps.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/platform/ads/AdSimulationSettings.h"

namespace app {

struct AppOptions {
  bool headless = false;
  std::optional<long long> frames;
  std::filesystem::path dataDir;  // empty: from the environment or SDL
  std::filesystem::path assetsDir;
  std::optional<uint32_t> seed;
  std::filesystem::path script;
  engine::LogLevel logLevel = engine::LogLevel::Info;
  // How the simulated ad networks answer.
  engine::AdSimulationSettings::Mode ads = engine::AdSimulationSettings::Mode::Test;
  // Windowed runs: the window's size in window units, or the whole screen.
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  // --safe-area L,T,R,B: fake a phone's insets (pixels) to look at layouts.
  std::optional<engine::Screen::Insets> safeArea;
  // Windowed runs: frames a second at most, in place of the game's target
  // rate and vsync; 0 lifts the cap (benchmarks). Unset: the game's own.
  std::optional<int> fpsCap;
  std::string scene;  // start here instead of the menu
  // --level: a run of this level starts at once, "easy", "hard" or "free"
  // and the level's position in that list, from 1.
  std::string levelList;
  int levelNumber = 0;
  bool autopilot = false;  // the autopilot drives every run
  bool demo = false;       // the attract demo: the game plays itself through its screens
  bool help = false;
  bool version = false;
  // Check every catalogue, course and layout, then stop (0 or 2).
  bool checkContent = false;

  // False with a reason for a bad command line.
  static bool Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error);
  static std::string Usage();
};

}  // namespace app
