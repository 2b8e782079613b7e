#pragma once
// Runs the real game binary and reads what it left in its store.
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace gameprocess {

struct Result {
  int status = -1;  // exit status, -1 when it did not exit normally
  std::string output;  // standard output and error together
};

// Runs a shell command line, its output and errors captured together.
inline Result RunCommand(const std::string& commandLine) {
  Result r;
  const std::string cmd = commandLine + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) r.output.append(buf, n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

inline Result Run(const std::string& args) { return RunCommand(std::string(NITRO_BINARY) + " " + args); }

// "int:1", "float:0.5", "string:x", or "<missing>".
inline std::string Stored(const std::filesystem::path& dataDir, const std::string& key) {
  sqlite3* db = nullptr;
  std::string out = "<missing>";
  if (sqlite3_open_v2((dataDir / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type || ':' || value FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

}  // namespace gameprocess
