/*
 * Sends each log line to an in-memory capture and, if its level is high enough, to stderr and an
 * optional file. The four Log functions differ only in level and meet in Write. All settings, the
 * file and the capture sit in one LogState behind one mutex, so threads may log and change
 * settings at the same time.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

#include "engine/core/TextPattern.h"

namespace engine {
namespace {

// Enough for many game hours of chatter; past it the oldest lines go.
constexpr size_t kCaptureLimit = 200000;

struct LogState {
  std::mutex mutex;
  LogLevel level = LogLevel::Info;
  bool toStderr = true;
  std::ofstream file;
  std::vector<std::string> capture;
  size_t dropped = 0;
};

// Built on first use, so logging already works while other files' static objects are being
// constructed.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "[debug] ";
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}

}  // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogDebug(std::string_view message) { Write(LogLevel::Debug, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  // The mutex is not recursive: code running under it must not log or call the other Debug
  // functions, or it would deadlock.
  std::lock_guard lock(s.mutex);
  // Dropping the oldest 100000 lines in one go means the costly shift of the vector happens once
  // per 100000 lines, not on each new one.
  if (s.capture.size() >= kCaptureLimit) {
    s.capture.erase(s.capture.begin(), s.capture.begin() + kCaptureLimit / 2);
    s.dropped += kCaptureLimit / 2;
  }
  // Captured ahead of the level test and without a prefix, so searches also find lines that were
  // never printed.
  s.capture.emplace_back(message);
  if (level < s.level) return;
  if (s.toStderr) {
    std::cerr << Prefix(level) << message << '\n';
  }
  if (s.file.is_open()) {
    s.file << Prefix(level) << message << '\n';
    // Flushed line by line, so that the last messages before a crash are not lost in the stream's
    // buffer.
    s.file.flush();
  }
}

void Debug::SetLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().level = level;
}

LogLevel Debug::Level() {
  std::lock_guard lock(State().mutex);
  return State().level;
}

// Matches lower-case names exactly; for any other text it returns false and leaves out as it was.
bool Debug::ParseLevel(std::string_view text, LogLevel& out) {
  if (text == "debug") out = LogLevel::Debug;
  else if (text == "info") out = LogLevel::Info;
  else if (text == "warn" || text == "warning") out = LogLevel::Warning;
  else if (text == "error") out = LogLevel::Error;
  else return false;
  return true;
}

bool Debug::SetFile(const std::filesystem::path& file) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  // An empty path turns file logging off, which counts as success.
  if (file.empty()) return true;
  s.file.open(file, std::ios::app);
  return s.file.is_open();
}

void Debug::SetStderr(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().toStderr = enabled;
}

std::vector<std::string> Debug::Captured() {
  std::lock_guard lock(State().mutex);
  // Copied while the lock is held, so the caller's list is unaffected by later logging.
  return State().capture;
}

bool Debug::AnyCapturedMatches(const std::string& pattern) { return AnyCapturedMatches(TextPattern(pattern)); }

bool Debug::AnyCapturedMatches(const TextPattern& pattern) {
  // A pattern that failed to compile matches nothing.
  if (!pattern.ok()) return false;
  // Searches a copy, so other threads can go on logging during a slow match.
  for (const std::string& line : Captured()) {
    if (pattern.Search(line)) return true;
  }
  return false;
}

void Debug::ClearCapture() {
  std::lock_guard lock(State().mutex);
  State().capture.clear();
  State().dropped = 0;
}

}  // namespace engine
