#pragma once
// How the store's log lines are written: keys and paths quoted, one line per
// event, so a player's log can be searched for the key or the file.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"

namespace engine::prefslog {

constexpr const char* kInMemoryNote = "settings are kept in memory and lost at exit";

// Quoted for a log line: control characters escaped so the line stays one line.
inline std::string Quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x",
                    static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += buf;
    } else {
      out += c;
    }
  }
  out += '\'';
  return out;
}

inline std::string QuotedPath(const std::filesystem::path& path) {
  return Quoted(std::string_view(path.native()));
}

// SQLite's own texts (a quick check report) may hold line breaks; the log wants one line per event.
inline void LogOneLine(LogLevel level, std::string line) {
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  Debug::Write(level, line);
}

}  // namespace engine::prefslog
