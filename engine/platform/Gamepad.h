#pragma once
// The game controller's sticks, triggers and buttons (one pad: the first one
// connected). Stick axes run -1..1 with +Y up; triggers 0..1.
namespace engine {

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class GamepadButton {
  South, East, West, North,  // A, B, X, Y on the usual layout
  Back, Start, LeftShoulder, RightShoulder, LeftStick, RightStick,
  DPadUp, DPadDown, DPadLeft, DPadRight,
  Count
};

inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);
inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

}  // namespace engine
