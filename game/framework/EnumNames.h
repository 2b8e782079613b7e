#pragma once
// The text names of an enumeration's values, for data files, scripts and
// messages: a fixed table read both ways.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace game {

template <typename E, size_t N>
class EnumNames {
 public:
  constexpr explicit EnumNames(std::array<std::pair<E, const char*>, N> names) : names_(names) {}

  // "?" for a value the table does not name.
  constexpr const char* Text(E value) const {
    for (const auto& [v, text] : names_) {
      if (v == value) return text;
    }
    return "?";
  }
  constexpr bool Parse(std::string_view text, E& out) const {
    for (const auto& [v, name] : names_) {
      if (text == name) {
        out = v;
        return true;
      }
    }
    return false;
  }
  // "A, B, C", for messages that say what is allowed.
  std::string List() const {
    std::string out;
    for (const auto& [v, name] : names_) out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
  }

 private:
  std::array<std::pair<E, const char*>, N> names_;
};

}  // namespace game
