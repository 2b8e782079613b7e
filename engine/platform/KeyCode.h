#pragma once
// Keyboard keys as the input state knows them. Names follow the usual engine
// spelling ("Space", "LeftShift", "UpArrow", "Alpha1", "F5"); scripts and the
// window backend translate to and from them here.
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Space, LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Escape, Return, Backspace, Tab, Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

const char* KeyCodeName(KeyCode key);
// Case-insensitive; also takes the short forms "Up", "Esc", "Enter", "Shift",
// "Ctrl", "Alt" and a lone digit for the digit row.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

}  // namespace engine
