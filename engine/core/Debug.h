#pragma once
// The debug log: every line goes to standard error, to log.txt in the data
// directory once one is set, and to an in-memory capture that tests and the
// script runner read back. Safe to call from any thread.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextPattern;

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Debug {
 public:
  static void Log(std::string_view message);  // info level
  static void LogDebug(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Lines below this level are neither printed nor written to the file; the
  // capture keeps every line so tests can look for debug output too.
  static void SetLevel(LogLevel level);
  static LogLevel Level();
  static bool ParseLevel(std::string_view text, LogLevel& out);

  // Appends to this file from now on; an empty path closes it.
  static bool SetFile(const std::filesystem::path& file);
  static void SetStderr(bool enabled);

  static std::vector<std::string> Captured();
  // Some captured line matches the pattern (RE2 syntax; false when it is bad).
  static bool AnyCapturedMatches(const std::string& pattern);
  static bool AnyCapturedMatches(const TextPattern& pattern);
  static void ClearCapture();
};

}  // namespace engine
