#pragma once
// Black-box scripts (--script FILE): one command a line, '#' starts a comment.
// The runner is advanced once before every frame; it runs commands until one
// asks for frames to pass, the script ends, or a command fails. Commands are
// looked up by their leading words ("expect scene", "tap"), longest first,
// so every package registers its own at start-up:
//
//   ScriptRunner::Register("expect scene", [](const ScriptCall& call) {
//     if (call.args.size() != 1) return ScriptResult::Malformed("expect scene NAME");
//     ...
//     return ScriptResult::Ok();
//   });
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct ScriptCall {
  std::vector<std::string> args;  // words after the command's own words
  std::string rest;               // the same text unsplit (for regexes)
  std::string file;
  int line = 0;
};

struct ScriptResult {
  enum class Kind { Ok, WaitFrames, Quit, Fail };
  Kind kind = Kind::Ok;
  int frames = 0;
  std::string message;

  static ScriptResult Ok() { return {}; }
  static ScriptResult Wait(int frames) { return {Kind::WaitFrames, frames, {}}; }
  static ScriptResult Quit() { return {Kind::Quit, 0, {}}; }
  static ScriptResult Fail(std::string message) { return {Kind::Fail, 0, std::move(message)}; }
  static ScriptResult Malformed(const std::string& usage) { return Fail("malformed command, expected: " + usage); }
};

using ScriptCommand = std::function<ScriptResult(const ScriptCall&)>;

class ScriptRunner {
 public:
  enum class State { Running, Finished, Failed };

  static void Register(const std::string& words, ScriptCommand command);
  static bool IsRegistered(const std::string& words);
  // The core's own commands: frames, wait, expect scene, expect log, quit.
  // Other packages register theirs beside their code (the store's, the UI's).
  static void RegisterCoreCommands();

  // Argument parsing for every package's commands. Numbers must fill the
  // whole word; ParseNumber takes finite values only.
  static bool ParseInteger(const std::string& text, long long& out);
  static bool ParseNumber(const std::string& text, double& out);
  // `text` after its first `count` words, inner spacing kept.
  static std::string TextAfterWords(const std::string& text, size_t count);

  // False (with the reason) when the file can't be read.
  bool Load(const std::filesystem::path& file, std::string& error);
  void LoadText(const std::string& text, const std::string& name);

  // Runs commands until frames must pass or the script is over.
  State Advance();
  State state() const { return state_; }
  // 0 at the end or on quit, 3 on a failed or malformed command.
  int exitCode() const { return state_ == State::Failed ? 3 : 0; }
  // "FILE:LINE: reason" of the failure.
  const std::string& failure() const { return failure_; }

 private:
  struct Line {
    int number;
    std::string text;
  };
  std::string name_;
  std::vector<Line> lines_;
  size_t next_ = 0;
  int waitFrames_ = 0;
  State state_ = State::Running;
  std::string failure_;
};

}  // namespace engine
