#pragma once
// The world's one input state: touches (the mouse counts as one more touch),
// mouse buttons and position, keys, the game controller and the
// accelerometer, plus the named axes built on them. Everything that feeds it
// — the window backend, tests, scripts — queues changes through the same
// Queue* calls; they take effect at the next frame's input step, where the
// per-frame edges (down/up this frame, phases Began/Ended) advance.
//
// So that no press is ever lost, one frame shows at most one change per key,
// button or finger: a press and a release queued together are seen in two
// successive frames. Several moves of a finger in one frame merge into one.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/platform/Gamepad.h"
#include "engine/platform/KeyCode.h"
#include "engine/platform/Touch.h"

namespace engine {

class InputState : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::InputState;
  static constexpr int kMouseFingerId = -1;  // the touch the left mouse button makes
  static constexpr int kMouseButtonCount = 3;

  // The left mouse button also makes a touch (finger kMouseFingerId).
  bool mouseAsTouch = true;
  // The first finger also drives mouse button 0 and the mouse position.
  bool simulateMouseWithTouches = true;
  // Stick values inside this are read as 0; the rest is rescaled to 0..1.
  float gamepadDeadZone = 0.19f;

  // ---- feeding (applied at the next input step) -------------------------
  // `framesLater` holds the change back that many extra frames (scripted drags).
  void QueueTouch(int fingerId, Vector2 position, TouchPhase phase, int framesLater = 0);
  void QueueKey(KeyCode key, bool down, int framesLater = 0);
  void QueueMouseButton(int button, bool down);
  void QueueMousePosition(Vector2 position);
  void QueueGamepadButton(GamepadButton button, bool down);
  void QueueGamepadAxis(GamepadAxis axis, float value);
  void QueueAcceleration(Vector3 value);
  // Focus lost: every key, button and finger lets go, sticks centre.
  void QueueReleaseAll();
  size_t queuedCount() const { return queue_.size(); }

  // ---- the frame step ---------------------------------------------------
  void OnInput() override;
  // Applies what is due for `frame`; a second call for the same frame does
  // nothing, so other subsystems may call it to be sure input is current.
  void Advance(uint64_t frame, double unscaledDelta);

  // ---- reading the current frame ----------------------------------------
  bool GetKey(KeyCode key) const { return Held(keys_, Index(key)); }
  bool GetKeyDown(KeyCode key) const { return Flag(keys_, Index(key), kDown); }
  bool GetKeyUp(KeyCode key) const { return Flag(keys_, Index(key), kUp); }
  bool anyKey() const;
  bool anyKeyDown() const;

  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch* FindTouch(int fingerId) const;

  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector2 mousePosition() const { return mousePosition_; }
  Vector2 mouseDelta() const { return mouseDelta_; }

  float GetGamepadAxis(GamepadAxis axis) const;  // dead zone applied
  bool GetGamepadButton(GamepadButton b) const { return Held(pad_, static_cast<int>(b)); }
  bool GetGamepadButtonDown(GamepadButton b) const { return Flag(pad_, static_cast<int>(b), kDown); }
  bool GetGamepadButtonUp(GamepadButton b) const { return Flag(pad_, static_cast<int>(b), kUp); }

  Vector3 acceleration() const { return acceleration_; }

  // "Horizontal" and "Vertical" (arrows/WASD, smoothed; the left stick),
  // "Mouse X" and "Mouse Y" (pointer movement this frame, scaled by 0.1).
  // An unknown name reads 0 and is logged once.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;

 private:
  enum Bits : uint8_t { kHeld = 1, kDown = 2, kUp = 4, kChanged = 8 };
  enum class Kind { Touch, Key, MouseButton, MousePosition, PadButton, PadAxis, Acceleration, ReleaseAll };
  struct Event {
    Kind kind;
    int code = 0;
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    Vector3 value{0, 0, 0};
    uint64_t dueFrame = 0;
  };
  struct TouchSlot {
    Touch touch;
    bool changed = false;  // began, ended or was cancelled this frame
  };

  static int Index(KeyCode key) { return static_cast<int>(key); }
  static bool Held(const std::vector<uint8_t>& v, int i) { return Flag(v, i, kHeld); }
  static bool Flag(const std::vector<uint8_t>& v, int i, uint8_t bit) {
    return i >= 0 && i < static_cast<int>(v.size()) && (v[static_cast<size_t>(i)] & bit) != 0;
  }
  static bool ApplyButton(std::vector<uint8_t>& v, int i, bool down);
  static void ReleaseButtons(std::vector<uint8_t>& v);
  uint64_t DueFrame(int framesLater) const { return lastFrame_ + 1 + static_cast<uint64_t>(framesLater > 0 ? framesLater : 0); }
  void Push(Event e);

  void BeginFrame();
  bool Apply(const Event& e);  // false: must wait for a later frame
  bool ApplyTouch(const Event& e);
  void ApplyReleaseAll();
  void SynthesiseMouseTouch(bool buttonChanged);
  void UpdateEffectiveMouse();
  void UpdateAxes(double dt);
  float KeyboardAxis(KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB) const;
  float StickAxis(GamepadAxis axis) const;

  std::vector<Event> queue_;
  uint64_t lastFrame_ = 0;

  std::vector<uint8_t> keys_ = std::vector<uint8_t>(kKeyCodeCount, 0);
  std::vector<uint8_t> realMouse_ = std::vector<uint8_t>(kMouseButtonCount, 0);
  std::vector<uint8_t> pad_ = std::vector<uint8_t>(kGamepadButtonCount, 0);
  std::array<float, kGamepadAxisCount> padAxes_{};
  Vector2 realMousePosition_{0, 0};
  bool mouseChanged_ = false;  // a mouse button changed this frame

  std::vector<TouchSlot> slots_;
  std::vector<Touch> touches_;  // the frame's view of slots_

  std::array<bool, kMouseButtonCount> mouseHeld_{};
  std::array<bool, kMouseButtonCount> mouseWasHeld_{};
  Vector2 mousePosition_{0, 0};
  Vector2 mouseDelta_{0, 0};
  int mouseSource_ = kMouseFingerId;  // finger driving the mouse, or the real mouse

  Vector3 acceleration_{0, 0, -1};  // face up on a table
  float horizontal_ = 0;
  float vertical_ = 0;
  mutable std::set<std::string, std::less<>> unknownAxes_;
};

}  // namespace engine
