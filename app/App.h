#pragma once
// The application: reads the command line, finds the data and asset folders,
// opens the store and the log, builds the world with the game's content and
// runs the frame loop (headless: exact 1/60 s frames, optionally driven by a
// test script).
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace app {

class App {
 public:
  // Exit status: 0 done, 2 bad command line or set-up, 3 a script failed.
  static int Main(int argc, char** argv);
  static int Run(const AppOptions& options);

 private:
  // --check-content: 0 with a one-line summary, 2 with the first fault.
  static int CheckContent(const std::filesystem::path& assets);
};

}  // namespace app
