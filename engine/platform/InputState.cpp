/*
 * Turns queued input changes into a steady picture of one frame. The Queue* calls stamp a change
 * with a due frame and append it to queue_; Advance then clears the last frame's edges, applies
 * the due events in queue order and carries over those that must wait. From that raw state it
 * derives the mouse's own touch, the published touch list, the effective mouse and the smoothed
 * axes, in an order that lets later stages read what earlier ones wrote. Input queued between two
 * steps stays invisible to the getters until the next Advance.
 */
#include "engine/platform/InputState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Keyboard axes move towards their target at this rate per second and fall
// back to rest at the same rate, jumping to 0 first when reversed.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;
constexpr float kMouseAxisScale = 0.1f;

// Lands exactly on the target once it is within one step, so an axis neither overshoots nor hovers
// around 0 or 1.
float MoveTowards(float value, float target, float step) {
  if (std::fabs(target - value) <= step) return target;
  return value + (target > value ? step : -step);
}

// Compares by magnitude but keeps the sign: -0.8 and 0.5 give -0.8. On a tie the first argument
// wins, which in the axis getters is the keyboard.
float Larger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

}  // namespace

// ---- feeding ----------------------------------------------------------------

void InputState::Push(Event e) { queue_.push_back(e); }

void InputState::QueueTouch(int fingerId, Vector2 position, TouchPhase phase, int framesLater) {
  Event e{Kind::Touch};
  e.code = fingerId;
  e.phase = phase;
  e.value = Vector3(position, 0);
  // With lastFrame_ at 5, a framesLater of 0 is due in frame 6 and one of 2 in frame 8; a negative
  // value counts as 0.
  e.dueFrame = DueFrame(framesLater);
  Push(e);
}

void InputState::QueueKey(KeyCode key, bool down, int framesLater) {
  // Count equals the size of keys_, and ApplyButton indexes without a range check, so it must be
  // stopped here.
  if (key == KeyCode::None || key == KeyCode::Count) return;
  Event e{Kind::Key};
  e.code = Index(key);
  e.down = down;
  e.dueFrame = DueFrame(framesLater);
  Push(e);
}

void InputState::QueueMouseButton(int button, bool down) {
  if (button < 0 || button >= kMouseButtonCount) {
    Debug::LogError("Input: mouse button " + std::to_string(button) + " is out of range 0.." +
                    std::to_string(kMouseButtonCount - 1));
    return;
  }
  Event e{Kind::MouseButton};
  e.code = button;
  e.down = down;
  e.dueFrame = DueFrame(0);
  Push(e);
}

void InputState::QueueMousePosition(Vector2 position) {
  Event e{Kind::MousePosition};
  e.value = Vector3(position, 0);
  e.dueFrame = DueFrame(0);
  Push(e);
}

void InputState::QueueGamepadButton(GamepadButton button, bool down) {
  if (button == GamepadButton::Count) return;
  Event e{Kind::PadButton};
  e.code = static_cast<int>(button);
  e.down = down;
  e.dueFrame = DueFrame(0);
  Push(e);
}

void InputState::QueueGamepadAxis(GamepadAxis axis, float value) {
  if (axis == GamepadAxis::Count) return;
  // Has to come before the clamp, which cannot turn a NaN into a number in range. An infinity is
  // refused too, not read as full deflection.
  if (!std::isfinite(value)) {
    Debug::LogError("Input: gamepad axis value is not a number; ignored");
    return;
  }
  Event e{Kind::PadAxis};
  e.code = static_cast<int>(axis);
  e.value.x = std::clamp(value, -1.0f, 1.0f);
  e.dueFrame = DueFrame(0);
  Push(e);
}

void InputState::QueueAcceleration(Vector3 value) {
  if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) {
    Debug::LogError("Input: acceleration is not a number; ignored");
    return;
  }
  Event e{Kind::Acceleration};
  e.value = value;
  e.dueFrame = DueFrame(0);
  Push(e);
}

// Goes through the queue like other input, so its place counts: what is queued after it still
// applies.
void InputState::QueueReleaseAll() {
  Event e{Kind::ReleaseAll};
  e.dueFrame = DueFrame(0);
  Push(e);
}

// ---- the frame step -----------------------------------------------------------

void InputState::OnInput() {
  const TimeState& t = World::Current().time();
  Advance(t.frameCount, t.unscaledDeltaTime);
}

void InputState::Advance(uint64_t frame, double unscaledDelta) {
  // A second pass in the same frame would let BeginFrame wipe the down and up edges before
  // everyone has read them.
  if (frame == lastFrame_) return;
  lastFrame_ = frame;
  BeginFrame();

  // A focus loss due now drops everything queued before it.
  size_t first = 0;
  // Searches from the back, so the latest due release wins and earlier ones are skipped with the
  // rest. Events before it that were meant for later frames are dropped as well.
  for (size_t i = queue_.size(); i-- > 0;) {
    if (queue_[i].kind == Kind::ReleaseAll && queue_[i].dueFrame <= frame) {
      ApplyReleaseAll();
      first = i + 1;
      break;
    }
  }
  // Events that must wait keep their order, and hold back every later event
  // of the same key, button or finger.
  std::vector<Event> waiting;
  std::set<std::pair<Kind, int>> blocked;
  for (size_t i = first; i < queue_.size(); ++i) {
    const Event& e = queue_[i];
    const bool mouse = e.kind == Kind::MouseButton || e.kind == Kind::MousePosition;
    // Mouse buttons and moves share one channel, which keeps clicks at their positions. Move to A,
    // press, move to B, release: one frame shows the press at A, the next shows the release at B.
    const auto channel = std::make_pair(mouse ? Kind::MouseButton : e.kind, mouse ? 0 : e.code);
    // Press, release, press of one key queued together take three frames. Without the blocked set
    // the second press would be tried while the key is still held, pass as a repeat and be lost.
    if (e.dueFrame > frame || blocked.count(channel) || !Apply(e)) {
      waiting.push_back(e);
      blocked.insert(channel);
    }
  }
  queue_.swap(waiting);

  // Needs the final button state and position of the frame, and must precede the copy into
  // touches_, which UpdateEffectiveMouse searches.
  SynthesiseMouseTouch(mouseChanged_);
  touches_.clear();
  for (const TouchSlot& s : slots_) touches_.push_back(s.touch);
  UpdateEffectiveMouse();
  UpdateAxes(unscaledDelta);
}

// Keeps what lasts and drops what belonged to the previous frame. Ended and cancelled touches are
// removed here and not when they end, so readers see that phase for one full frame. A finger
// without news then reads as Stationary with no movement.
void InputState::BeginFrame() {
  for (auto* v : {&keys_, &realMouse_, &pad_}) {
    for (uint8_t& b : *v) b &= kHeld;
  }
  mouseChanged_ = false;
  std::erase_if(slots_, [](const TouchSlot& s) {
    return s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled;
  });
  for (TouchSlot& s : slots_) {
    s.touch.phase = TouchPhase::Stationary;
    s.touch.deltaPosition = Vector2(0);
    s.changed = false;
  }
}

// Returns false when the button already changed this frame and the event has to wait. A press
// turns 0 into 11 (held, down, changed), BeginFrame cuts that to 1, a release makes it 12 (up,
// changed), and BeginFrame brings it back to 0.
bool InputState::ApplyButton(std::vector<uint8_t>& v, int i, bool down) {
  uint8_t& b = v[static_cast<size_t>(i)];
  if (((b & kHeld) != 0) == down) return true;  // a repeat changes nothing
  if (b & kChanged) return false;
  b = static_cast<uint8_t>(down ? (kHeld | kDown | kChanged) : (kUp | kChanged));
  return true;
}

// Sets kChanged too, so a press queued after the release waits for the next frame and the up edge
// stays visible.
void InputState::ReleaseButtons(std::vector<uint8_t>& v) {
  for (uint8_t& b : v) {
    if (b & kHeld) b = static_cast<uint8_t>((b & ~kHeld) | kUp | kChanged);
  }
}

bool InputState::Apply(const Event& e) {
  switch (e.kind) {
    case Kind::Touch: return ApplyTouch(e);
    case Kind::Key: return ApplyButton(keys_, e.code, e.down);
    case Kind::MouseButton: {
      // One change per frame holds across all mouse buttons: left and right pressed together show
      // up in successive frames.
      if (mouseChanged_) return false;
      const bool wasHeld = Held(realMouse_, e.code);
      const bool ok = ApplyButton(realMouse_, e.code, e.down);
      // A repeat also returns true but alters nothing, so it must not hold back the moves behind
      // it; hence the comparison with the state read beforehand.
      if (ok && wasHeld != e.down) mouseChanged_ = true;
      return ok;
    }
    case Kind::MousePosition:
      // After a button change the move waits, so the press keeps its place.
      if (mouseChanged_) return false;
      realMousePosition_ = Vector2(e.value);
      return true;
    case Kind::PadButton: return ApplyButton(pad_, e.code, e.down);
    // Axes and acceleration have no edges to preserve, so the last value due in a frame simply
    // replaces earlier ones.
    case Kind::PadAxis: padAxes_[static_cast<size_t>(e.code)] = e.value.x; return true;
    case Kind::Acceleration: acceleration_ = e.value; return true;
    case Kind::ReleaseAll: ApplyReleaseAll(); return true;
  }
  return true;
}

bool InputState::ApplyTouch(const Event& e) {
  const Vector2 pos(e.value);
  auto it = std::find_if(slots_.begin(), slots_.end(), [&](const TouchSlot& s) { return s.touch.fingerId == e.code; });
  if (it == slots_.end()) {
    if (e.phase != TouchPhase::Began) return true;  // a finger we never saw go down
    TouchSlot s;
    s.touch.fingerId = e.code;
    s.touch.position = pos;
    s.touch.phase = TouchPhase::Began;
    s.changed = true;
    // New fingers go to the back, so slots_ stays in order of arrival and UpdateEffectiveMouse
    // finds the oldest finger first.
    slots_.push_back(s);
    return true;
  }
  Touch& t = it->touch;
  if (it->changed) return false;  // began or ended this frame: the rest waits
  switch (e.phase) {
    case TouchPhase::Began:  // a finger reported down twice: take it as a move
    case TouchPhase::Moved:
      // Adds up because several moves may land in one frame: from x 10 to 13 to 20 gives 3 + 7 =
      // 10. BeginFrame has reset the sum to 0.
      t.deltaPosition += pos - t.position;
      t.position = pos;
      t.phase = TouchPhase::Moved;
      break;
    case TouchPhase::Stationary: break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      t.deltaPosition += pos - t.position;
      t.position = pos;
      t.phase = e.phase;
      it->changed = true;
      break;
  }
  return true;
}

void InputState::ApplyReleaseAll() {
  ReleaseButtons(keys_);
  ReleaseButtons(pad_);
  // Must look before ReleaseButtons clears the held bits. The flag makes later mouse events wait
  // until the release has been seen.
  if (std::any_of(realMouse_.begin(), realMouse_.end(), [](uint8_t b) { return b & kHeld; })) mouseChanged_ = true;
  ReleaseButtons(realMouse_);
  padAxes_.fill(0);
  for (TouchSlot& s : slots_) {
    if (s.touch.fingerId == kMouseFingerId) continue;  // ends with its button below
    if (s.touch.phase != TouchPhase::Ended && s.touch.phase != TouchPhase::Canceled) {
      s.touch.phase = TouchPhase::Canceled;
      s.changed = true;
    }
  }
}

// Keeps one touch in step with the left button, using the real mouse only, so a finger that drives
// the effective mouse does not create a second touch.
void InputState::SynthesiseMouseTouch(bool buttonChanged) {
  auto it = std::find_if(slots_.begin(), slots_.end(),
                         [](const TouchSlot& s) { return s.touch.fingerId == kMouseFingerId; });
  const bool held = Held(realMouse_, 0);
  if (!mouseAsTouch) {
    // Switching mouseAsTouch off in mid-drag cancels the touch, and the next BeginFrame removes
    // it.
    if (it != slots_.end() && !it->changed) {
      it->touch.phase = TouchPhase::Canceled;
      it->changed = true;
    }
    return;
  }
  if (it == slots_.end()) {
    // Starting needs a button change in this frame, so turning mouseAsTouch on while the button is
    // already down does not begin a touch by itself.
    if (held && buttonChanged) {
      TouchSlot s;
      s.touch.fingerId = kMouseFingerId;
      s.touch.position = realMousePosition_;
      s.touch.phase = TouchPhase::Began;
      s.changed = true;
      slots_.push_back(s);
    }
    return;
  }
  Touch& t = it->touch;
  // Taken before the position is overwritten on the next line.
  t.deltaPosition = realMousePosition_ - t.position;
  t.position = realMousePosition_;
  if (!held) {
    t.phase = TouchPhase::Ended;
  } else {
    t.phase = t.deltaPosition != Vector2(0) ? TouchPhase::Moved : TouchPhase::Stationary;
  }
}

// Merges the real mouse with the oldest real finger into what the mouse getters report. The
// mouse's own touch is passed over, as it would only feed the mouse back into itself.
void InputState::UpdateEffectiveMouse() {
  const Touch* primary = nullptr;
  if (simulateMouseWithTouches) {
    for (const Touch& t : touches_) {
      if (t.fingerId != kMouseFingerId) {
        primary = &t;
        break;
      }
    }
  }
  // Down and up edges come from comparing these two arrays, not from the bits in realMouse_, so
  // they also work when a finger holds button 0.
  mouseWasHeld_ = mouseHeld_;
  for (int b = 0; b < kMouseButtonCount; ++b) mouseHeld_[static_cast<size_t>(b)] = Held(realMouse_, b);
  if (primary && primary->phase != TouchPhase::Ended && primary->phase != TouchPhase::Canceled) mouseHeld_[0] = true;

  // When finger 1 lifts while finger 2 stays down, finger 1 still leads in that frame and button 0
  // goes up. In the next frame finger 2 leads, button 0 goes down again and the delta is 0 because
  // the source changed.
  const int source = primary ? primary->fingerId : kMouseFingerId;
  const Vector2 pos = primary ? primary->position : realMousePosition_;
  // A new finger taking over the pointer is a jump, not a movement.
  mouseDelta_ = source == mouseSource_ && !(primary && primary->phase == TouchPhase::Began) ? pos - mousePosition_ : Vector2(0);
  // Stored last, since the delta compares against the previous frame's source and position.
  mouseSource_ = source;
  mousePosition_ = pos;
}

bool InputState::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtonCount && mouseHeld_[static_cast<size_t>(button)];
}
bool InputState::GetMouseButtonDown(int button) const {
  // GetMouseButton has to come first: its range check protects the index that follows.
  return GetMouseButton(button) && !mouseWasHeld_[static_cast<size_t>(button)];
}
bool InputState::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtonCount && !mouseHeld_[static_cast<size_t>(button)] &&
         mouseWasHeld_[static_cast<size_t>(button)];
}

// The pointer leads into touches_, which Advance rebuilds, so it must not be kept beyond the
// current frame. Returns null for an unknown finger.
const Touch* InputState::FindTouch(int fingerId) const {
  for (const Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

bool InputState::anyKey() const {
  return std::any_of(keys_.begin(), keys_.end(), [](uint8_t b) { return b & kHeld; });
}
bool InputState::anyKeyDown() const {
  return std::any_of(keys_.begin(), keys_.end(), [](uint8_t b) { return b & kDown; });
}

// ---- axes ---------------------------------------------------------------------

float InputState::KeyboardAxis(KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB) const {
  // Two keys for the same direction count once, and opposite directions cancel to 0.
  float v = 0;
  if (GetKey(posA) || GetKey(posB)) v += 1;
  if (GetKey(negA) || GetKey(negB)) v -= 1;
  return v;
}

float InputState::StickAxis(GamepadAxis axis) const { return GetGamepadAxis(axis); }

float InputState::GetGamepadAxis(GamepadAxis axis) const {
  if (axis == GamepadAxis::Count) return 0;
  const float v = padAxes_[static_cast<size_t>(axis)];
  // The upper limit of 0.99 keeps the divisor below from reaching 0.
  const float dz = std::clamp(gamepadDeadZone, 0.0f, 0.99f);
  if (std::fabs(v) <= dz) return 0;
  // Rescaling avoids a jump at the edge of the dead zone. With 0.19, a raw 0.595 becomes 0.405 /
  // 0.81 = 0.5, and 1 stays 1.
  return (v > 0 ? 1.0f : -1.0f) * (std::fabs(v) - dz) / (1 - dz);
}

void InputState::UpdateAxes(double dt) {
  const float step = static_cast<float>(dt);
  // With dt 0.1 the step is 0.3: a held key gives 0.3, 0.6, 0.9, 1. Reversing from 1 yields -0.3
  // in that same frame.
  auto smooth = [&](float value, float target) {
    if (target == 0) return MoveTowards(value, 0, kAxisGravity * step);
    if (value != 0 && (value > 0) != (target > 0)) value = 0;
    return MoveTowards(value, target, kAxisSensitivity * step);
  };
  horizontal_ = smooth(horizontal_, KeyboardAxis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D));
  vertical_ = smooth(vertical_, KeyboardAxis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W));
}

float InputState::GetAxis(std::string_view name) const {
  if (name == "Horizontal") return Larger(horizontal_, StickAxis(GamepadAxis::LeftX));
  if (name == "Vertical") return Larger(vertical_, StickAxis(GamepadAxis::LeftY));
  // Mouse axes have no smoothed form, so they and unknown names share the raw path.
  return GetAxisRaw(name);
}

float InputState::GetAxisRaw(std::string_view name) const {
  if (name == "Horizontal") {
    return Larger(KeyboardAxis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D),
                  StickAxis(GamepadAxis::LeftX));
  }
  if (name == "Vertical") {
    return Larger(KeyboardAxis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W),
                  StickAxis(GamepadAxis::LeftY));
  }
  if (name == "Mouse X") return mouseDelta_.x * kMouseAxisScale;
  if (name == "Mouse Y") return mouseDelta_.y * kMouseAxisScale;
  // insert reports whether the name was new, which limits the log to its first use. The set is
  // mutable because this getter is const.
  if (unknownAxes_.insert(std::string(name)).second) {
    Debug::LogError("Input: no axis named \"" + std::string(name) +
                    "\" (known: Horizontal, Vertical, Mouse X, Mouse Y)");
  }
  return 0;
}

}  // namespace engine
