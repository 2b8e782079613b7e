#pragma once
// Finds, checks and opens the store's file for PrefsStore. The checks run
// before anything is written, so a damaged file is moved aside byte for byte
// as it was found, with its journal companions, and a fresh file takes its
// place.
#include <filesystem>

struct sqlite3;

namespace engine {

class PrefsFile {
 public:
  // dataDir/prefs.sqlite, open in WAL mode with synchronous=FULL and checked
  // (readable, passes a quick check, a prefs table of the right shape if any).
  // Creates the directory if missing. Null when no file can be used; the
  // reason has been logged in one line.
  static sqlite3* Open(const std::filesystem::path& dataDir);
  static std::filesystem::path PathIn(const std::filesystem::path& dataDir);
};

}  // namespace engine
