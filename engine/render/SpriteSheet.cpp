/*
 * Reads nine-slice borders from JSON into a map and checks one border against a picture's size.
 * Parse stops at the first bad entry; BorderProblem is a separate step, because the JSON carries
 * no picture sizes.
 */
#include "engine/render/SpriteSheet.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

std::string Format(const Vector4& b) {
  // Trims the six decimals of to_string: 48.000000 becomes 48 and 12.500000 becomes 12.5.
  auto n = [](float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  return "[" + n(b.x) + ", " + n(b.y) + ", " + n(b.z) + ", " + n(b.w) + "]";
}

}  // namespace

bool SpriteSheet::Parse(std::string_view text, std::map<std::string, Vector4>& borders, std::string& error) {
  // Old contents go even if parsing fails, and a failure midway leaves the entries read so far, so
  // the map counts only when the result is true.
  borders.clear();
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {  // also a number too big for a double ("1e999")
    error = std::string("not valid JSON: ") + e.what();
    return false;
  }
  if (!json.is_object()) {
    error = "must be an object of sprite names";
    return false;
  }
  for (const auto& [name, entry] : json.items()) {
    const std::string where = "\"" + name + "\"";
    if (!entry.is_object()) {
      error = where + ": must be an object";
      return false;
    }
    // Runs before the check for a missing border, so a misspelt field is reported by its own name.
    for (const auto& [field, value] : entry.items()) {
      (void)value;
      if (field != "border") {
        error = where + ": unknown field \"" + field + "\"";
        return false;
      }
    }
    if (!entry.contains("border")) {
      error = where + ": border is missing";
      return false;
    }
    const nlohmann::json& b = entry["border"];
    if (!b.is_array() || b.size() != 4) {
      error = where + ": border must be 4 numbers (left, bottom, right, top)";
      return false;
    }
    float v[4];
    for (size_t i = 0; i < 4; ++i) {
      // The type test must come first: get<double>() throws on a string, and nothing here would
      // catch it.
      if (!b[i].is_number() || !std::isfinite(b[i].get<double>()) || b[i].get<double>() < 0) {
        error = where + ": border must be 4 numbers of 0 or more, got " + b.dump();
        return false;
      }
      v[i] = b[i].get<float>();
    }
    borders[name] = Vector4(v[0], v[1], v[2], v[3]);
  }
  return true;
}

std::string SpriteSheet::BorderProblem(const Vector4& b, int width, int height) {
  // Opposite borders may meet but not overlap: 48 + 48 fits a width of 96, not 95.
  if (b.x + b.z > static_cast<float>(width) || b.y + b.w > static_cast<float>(height)) {
    return "border " + Format(b) + " does not fit the " + std::to_string(width) + "x" + std::to_string(height) +
           " picture";
  }
  return {};
}

}  // namespace engine
