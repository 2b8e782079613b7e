#pragma once
// Finds, checks and opens the store's file for PrefsStore. The checks run
// before anything is written, so a damaged file is moved aside byte for byte
// as it was found, with its journal companions, and a fresh file takes its
// place.
#include <filesystem>
#include <string>

struct sqlite3;

namespace engine {

class PrefsFile {
 public:
  static constexpr const char* kCreateTable =
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
      "type TEXT NOT NULL CHECK(type IN ('int','float','string')), value NOT NULL)";

  struct Opened {
    sqlite3* db = nullptr;  // null when no file can be used (the reason is logged)
    // The file can be read but not written: `db` is open read-only, for the
    // store to copy into memory; `problem` says why it cannot be written.
    bool readOnly = false;
    std::string problem;
  };

  // dataDir/prefs.sqlite, open in WAL mode with synchronous=FULL and checked
  // (readable, passes a quick check, a prefs table of the right shape if any).
  // Creates the directory if missing. A damaged file is moved aside and its
  // valid rows carried into a fresh one; another program's database is moved
  // aside too. A file that can be read but not written is opened read-only.
  static Opened Open(const std::filesystem::path& dataDir);
  static std::filesystem::path PathIn(const std::filesystem::path& dataDir);
};

}  // namespace engine
