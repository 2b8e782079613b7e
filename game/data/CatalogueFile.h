#pragma once
// Reads one authored catalogue file as JSON. A file that cannot be read, is
// not JSON, or names a field twice in one object (where the last would
// silently win) gives a message that starts with the file's name, as does
// one nested far deeper than any of our formats (32 levels).
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

class CatalogueFile {
 public:
  static bool Read(const std::filesystem::path& file, nlohmann::json& out, std::string& error);
  // `text` as if read from a file called `name`.
  static bool Parse(const std::string& text, const std::string& name, nlohmann::json& out, std::string& error);
};

}  // namespace game
