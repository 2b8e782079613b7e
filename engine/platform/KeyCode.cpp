/*
 * Translates between KeyCode values and their spelling. Both directions share one table indexed by
 * the enum value; parsing lowers the input and tries that table, then the short forms, then a lone
 * digit.
 */
#include "engine/platform/KeyCode.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

// Must stay in the order of the enum. A missing entry would still compile but leave a null pointer
// at the end.
constexpr std::array<const char*, kKeyCodeCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Space", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Escape", "Return", "Backspace", "Tab", "Delete",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values, which a plain char can hold, hence the unsigned
  // cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct Alias {
  const char* name;
  KeyCode key;
};
// Names must be lower case, since they are compared with lowered input. Forms without a side mean
// the left key.
constexpr Alias kAliases[] = {
    {"up", KeyCode::UpArrow},       {"down", KeyCode::DownArrow},     {"left", KeyCode::LeftArrow},
    {"right", KeyCode::RightArrow}, {"esc", KeyCode::Escape},         {"enter", KeyCode::Return},
    {"shift", KeyCode::LeftShift},  {"ctrl", KeyCode::LeftControl},   {"control", KeyCode::LeftControl},
    {"alt", KeyCode::LeftAlt},      {"lshift", KeyCode::LeftShift},   {"rshift", KeyCode::RightShift},
};

}  // namespace

const char* KeyCodeName(KeyCode key) {
  const int i = static_cast<int>(key);
  return i >= 0 && i < kKeyCodeCount ? kNames[static_cast<size_t>(i)] : "None";
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
  const std::string want = Lower(name);
  if (want.empty()) return std::nullopt;
  // Starts at 1, so the text "None" yields nullopt and not a key.
  for (int i = 1; i < kKeyCodeCount; ++i) {
    if (Lower(kNames[static_cast<size_t>(i)]) == want) return static_cast<KeyCode>(i);
  }
  for (const Alias& a : kAliases) {
    if (want == a.name) return a.key;
  }
  // Relies on Alpha0 to Alpha9 being consecutive: "7" gives Alpha0 + 7, which is Alpha7.
  if (want.size() == 1 && want[0] >= '0' && want[0] <= '9') {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (want[0] - '0'));
  }
  return std::nullopt;
}

}  // namespace engine
