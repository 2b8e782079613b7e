#include "game/data/CatalogueFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/JsonNesting.h"

namespace game {
namespace {

using nlohmann::json;

// Follows the parse to say where a repeated field is: "easyLevels entry 3".
class DuplicateFinder {
 public:
  bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        CountElement();
        frames_.push_back({event == json::parse_event_t::array_start, -1, {}, {}});
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        if (!frames_.empty()) frames_.pop_back();
        break;
      case json::parse_event_t::key:
        if (!frames_.empty()) {
          Frame& frame = frames_.back();
          frame.key = parsed.get<std::string>();
          if (!frame.keys.insert(frame.key).second && duplicate_.empty()) duplicate_ = Describe();
        }
        break;
      case json::parse_event_t::value:
        CountElement();
        break;
    }
    return true;
  }

  // Empty when every object named each field once.
  const std::string& duplicate() const { return duplicate_; }

 private:
  struct Frame {
    bool isArray;
    int index;
    std::string key;
    std::set<std::string> keys;
  };

  void CountElement() {
    if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
  }

  std::string Describe() const {
    std::string where;
    for (size_t i = 0; i + 1 < frames_.size(); ++i) {
      if (!where.empty()) where += ' ';
      where += frames_[i].isArray ? "entry " + std::to_string(frames_[i].index) : frames_[i].key;
    }
    return (where.empty() ? "" : where + ": ") + "field \"" + frames_.back().key + "\" appears twice";
  }

  std::vector<Frame> frames_;
  std::string duplicate_;
};

// Our deepest format (a course: pieces, a piece, its position) nests four
// levels; anything far deeper is damage, and would take the stack with it.
constexpr int kMaxDepth = 32;

}  // namespace

bool CatalogueFile::Read(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
  const std::string name = file.filename().string();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = name + ": cannot read " + file.string() + " (" + std::strerror(errno) + ")";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = name + ": cannot read " + file.string();
    return false;
  }
  return Parse(text.str(), name, out, error);
}

bool CatalogueFile::Parse(const std::string& text, const std::string& name, nlohmann::json& out, std::string& error) {
  if (const std::string at = engine::JsonNesting::FirstBeyond(text, kMaxDepth); !at.empty()) {
    error = name + ": nests lists and objects more than " + std::to_string(kMaxDepth) + " deep at " + at;
    return false;
  }
  DuplicateFinder finder;
  try {
    out = json::parse(text, std::ref(finder));
  } catch (const json::exception& e) {
    // A syntax error or a number too big for a double ("1e999"). Drop the
    // library's "[json.exception.parse_error.101] " tag.
    std::string what = e.what();
    if (const size_t tag = what.find("] "); what.rfind("[json.exception", 0) == 0 && tag != std::string::npos) {
      what.erase(0, tag + 2);
    }
    error = name + ": not valid JSON: " + what;
    return false;
  }
  if (!finder.duplicate().empty()) {
    error = name + ": " + finder.duplicate();
    return false;
  }
  return true;
}

}  // namespace game
