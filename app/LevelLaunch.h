#pragma once
// --level and --autopilot: a run of a chosen level straight from the command
// line, for development, tests and benchmarks. The menu scene still loads
// first, since its long-lived managers hold the catalogue, the progress and
// the selected vehicle; the gameplay scene replaces it at the end of the
// first frame, with the level selected and its mode as the game mode.
#include <string>

#include "app/AppOptions.h"

namespace app {

class LevelLaunch {
 public:
  // The chosen position against the level catalogue; false with a message
  // naming the option when that list has no such level.
  static bool Check(const AppOptions& options, std::string& error);
  // After the menu scene is built: switches the autopilot on if asked, and
  // with --level selects the level and queues the gameplay scene.
  static void Start(const AppOptions& options);
};

}  // namespace app
