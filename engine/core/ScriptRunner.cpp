/*
 * Parses script text into numbered lines and executes them through a command table shared by all
 * runners. Load or LoadText resets a runner; Advance then takes lines in order, finds the command,
 * passes it the remaining words and acts on the returned kind. Position, remaining wait and
 * outcome belong to each runner, and a finished or failed one stays so until text is loaded again.
 */
#include "engine/core/ScriptRunner.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <regex>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// A function-local static is built on first use, so registrations made during static
// initialisation find it ready, whatever the order of source files.
std::map<std::string, ScriptCommand>& Commands() {
  static std::map<std::string, ScriptCommand> commands;
  return commands;
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Text after the first `count` words, with its own spacing kept.
std::string RestAfterWords(const std::string& text, size_t count) {
  size_t pos = 0;
  // Each turn skips blanks, then one word: "expect log a  b" with count 2 leaves "a  b". A word
  // running to the end of the text has nothing after it.
  for (size_t i = 0; i < count; ++i) {
    pos = text.find_first_not_of(" \t", pos);
    pos = text.find_first_of(" \t", pos);
    if (pos == std::string::npos) return "";
  }
  pos = text.find_first_not_of(" \t", pos);
  if (pos == std::string::npos) return "";
  std::string rest = text.substr(pos);
  // Drops the \r of CRLF files. If the rest is only \r, the search gives npos, npos + 1 wraps to 0
  // and everything is erased.
  rest.erase(rest.find_last_not_of(" \t\r") + 1);
  return rest;
}

// The whole word must be used: "12x" stops after 2 of 3 characters and fails, though out is then
// already 12. Empty, non-numeric and out-of-range text makes stoll throw, which also gives false.
bool ParseInt(const std::string& s, long long& out) {
  try {
    size_t used = 0;
    out = std::stoll(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

bool ParseDouble(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    // stod accepts "inf" and "nan", hence the finite check.
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

}  // namespace

void ScriptRunner::Register(const std::string& words, ScriptCommand command) {
  // Registering the same words again replaces the earlier command.
  Commands()[words] = std::move(command);
}

bool ScriptRunner::IsRegistered(const std::string& words) { return Commands().count(words) != 0; }

bool ScriptRunner::ParseInteger(const std::string& text, long long& out) { return ParseInt(text, out); }
bool ScriptRunner::ParseNumber(const std::string& text, double& out) { return ParseDouble(text, out); }
std::string ScriptRunner::TextAfterWords(const std::string& text, size_t count) { return RestAfterWords(text, count); }

void ScriptRunner::RegisterCoreCommands() {
  Register("frames", [](const ScriptCall& call) {
    long long n = 0;
    if (call.args.size() != 1 || !ParseInt(call.args[0], n) || n < 0) return ScriptResult::Malformed("frames N");
    return ScriptResult::Wait(static_cast<int>(n));
  });
  Register("wait", [](const ScriptCall& call) {
    double s = 0;
    if (call.args.size() != 1 || !ParseDouble(call.args[0], s) || s < 0) return ScriptResult::Malformed("wait SECONDS");
    const double frameTime = World::Current().headlessFrameTime();
    // Rounds up to whole frames: at 1/60 s a frame, 0.51 s is 30.6 frames and becomes 31. The
    // small subtraction keeps a quotient like 30.000000000000004 at 30.
    return ScriptResult::Wait(static_cast<int>(std::ceil(s / frameTime - 1e-9)));
  });
  Register("quit", [](const ScriptCall& call) {
    if (!call.args.empty()) return ScriptResult::Malformed("quit");
    return ScriptResult::Quit();
  });
  Register("expect scene", [](const ScriptCall& call) {
    if (call.args.size() != 1) return ScriptResult::Malformed("expect scene NAME");
    const std::string& actual = World::Current().activeScene().name();
    if (actual != call.args[0]) return ScriptResult::Fail("expected scene " + call.args[0] + ", the scene is " + actual);
    return ScriptResult::Ok();
  });
  Register("expect log", [](const ScriptCall& call) {
    if (call.rest.empty()) return ScriptResult::Malformed("expect log REGEX");
    try {
      if (!Debug::AnyCapturedMatches(call.rest)) return ScriptResult::Fail("no log line matches /" + call.rest + "/");
    } catch (const std::regex_error& e) {
      return ScriptResult::Fail("bad regex /" + call.rest + "/: " + e.what());
    }
    return ScriptResult::Ok();
  });
}

// On failure only error is written; a script loaded before stays as it was.
bool ScriptRunner::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot read the script";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  LoadText(text.str(), file.string());
  return true;
}

void ScriptRunner::LoadText(const std::string& text, const std::string& name) {
  name_ = name;
  lines_.clear();
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank lines are dropped, so failures quote the file's own line numbers.
    ++number;
    // Cuts at the first # wherever it stands, so no argument, not even a regex, can contain one.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    lines_.push_back({number, line});
  }
  next_ = 0;
  waitFrames_ = 0;
  state_ = State::Running;
  failure_.clear();
}

ScriptRunner::State ScriptRunner::Advance() {
  if (state_ != State::Running) return state_;
  if (waitFrames_ > 0) {
    --waitFrames_;
    return state_;
  }
  while (next_ < lines_.size()) {
    const Line& line = lines_[next_++];
    const std::vector<std::string> words = SplitWords(line.text);
    // The longest registered run of leading words names the command.
    const ScriptCommand* command = nullptr;
    size_t used = 0;
    std::string key;
    // "expect scene Menu" is tried whole, then as "expect scene", which matches with used = 2 and
    // leaves "Menu" as the argument. Keys are rebuilt with single spaces, so the script's spacing
    // does not matter.
    for (size_t n = words.size(); n > 0 && !command; --n) {
      key.clear();
      for (size_t i = 0; i < n; ++i) key += (i ? " " : "") + words[i];
      auto it = Commands().find(key);
      if (it != Commands().end()) {
        command = &it->second;
        used = n;
      }
    }
    const std::string where = name_ + ":" + std::to_string(line.number) + ": ";
    if (!command) {
      state_ = State::Failed;
      failure_ = where + "unknown command '" + words[0] + "'";
      return state_;
    }
    ScriptCall call;
    call.args.assign(words.begin() + static_cast<std::ptrdiff_t>(used), words.end());
    call.rest = RestAfterWords(line.text, used);
    call.file = name_;
    call.line = line.number;
    const ScriptResult result = (*command)(call);
    // Here continue moves on to the next script line within the same call, so commands that need
    // no frames all run before one frame.
    switch (result.kind) {
      case ScriptResult::Kind::Ok: continue;
      case ScriptResult::Kind::Fail:
        state_ = State::Failed;
        failure_ = where + result.message;
        return state_;
      case ScriptResult::Kind::Quit: state_ = State::Finished; return state_;
      case ScriptResult::Kind::WaitFrames:
        if (result.frames <= 0) continue;
        // For "frames 3" this stores 2; the next two calls count it down to 0 and the one after
        // runs the next command.
        waitFrames_ = result.frames - 1;  // this frame is the first of them
        return state_;
    }
  }
  // Reached once a trailing wait has run out, or at once for an empty script.
  state_ = State::Finished;
  return state_;
}

}  // namespace engine
