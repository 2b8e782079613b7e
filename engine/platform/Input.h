#pragma once
// Static access to the world's input state (InputState) in the style game
// code expects: Input::GetKey(KeyCode::Space), Input::GetTouch(0),
// Input::GetAxis("Horizontal"). Reads before anything was fed see an idle
// state. The Simulate*/Set* calls are how the window backend, tests and
// scripts feed it; they take effect at the next frame's input step.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Gamepad.h"
#include "engine/platform/KeyCode.h"
#include "engine/platform/Touch.h"

namespace engine {

class InputState;

class Input {
 public:
  // ---- reading ------------------------------------------------------------
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  static int touchCount();
  // Out of range: an empty, cancelled touch and one log line.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();

  static float GetGamepadAxis(GamepadAxis axis);
  static bool GetGamepadButton(GamepadButton button);
  static bool GetGamepadButtonDown(GamepadButton button);
  static bool GetGamepadButtonUp(GamepadButton button);

  static Vector3 acceleration();
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);

  // ---- feeding ------------------------------------------------------------
  static void SimulateTouch(int fingerId, Vector2 position, TouchPhase phase, int framesLater = 0);
  static void SetKey(KeyCode key, bool down);
  static void SetMouseButton(int button, bool down);
  static void SetMousePosition(Vector2 position);
  static void SetGamepadAxis(GamepadAxis axis, float value);
  static void SetGamepadButton(GamepadButton button, bool down);
  static void SetAcceleration(Vector3 value);
  static void ReleaseAll();

 private:
  static const InputState* Read();  // null until input is fed
  static InputState& Feed();
};

}  // namespace engine
