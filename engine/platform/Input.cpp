/*
 * Forwards static input calls to the current world's InputState. Reads go through Read, which may
 * give null, and then answer with an idle value: false, zero, no touches, or a fixed vector for
 * acceleration. Writes go through Feed, which needs a current world, and queue their change
 * instead of applying it. A value that was just set is therefore not meant to be read back in the
 * same breath.
 */
#include "engine/platform/Input.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/platform/InputState.h"

namespace engine {
namespace {
// touches() returns a reference, so the idle answer needs a vector that outlives the call.
const std::vector<Touch> kNoTouches;
}  // namespace

// Readers never create the state: until input is fed, everything is idle.
const InputState* Input::Read() {
  // Null covers two cases, no current world and a world without input state, so reads work in
  // both.
  World* w = World::CurrentOrNull();
  return w ? w->GetSubsystem<InputState>() : nullptr;
}

// Unlike Read, this uses World::Current and returns a reference, so feeding is for code that runs
// with a world in place.
InputState& Input::Feed() { return World::Current().Subsystem<InputState>(); }

bool Input::GetKey(KeyCode key) {
  const InputState* s = Read();
  return s ? s->GetKey(key) : false;
}
bool Input::GetKeyDown(KeyCode key) {
  const InputState* s = Read();
  return s ? s->GetKeyDown(key) : false;
}
bool Input::GetKeyUp(KeyCode key) {
  const InputState* s = Read();
  return s ? s->GetKeyUp(key) : false;
}
bool Input::anyKey() {
  const InputState* s = Read();
  return s ? s->anyKey() : false;
}
bool Input::anyKeyDown() {
  const InputState* s = Read();
  return s ? s->anyKeyDown() : false;
}

int Input::touchCount() {
  const InputState* s = Read();
  return s ? s->touchCount() : 0;
}
// The reference points into the world's input state when there is one; copy the vector to keep
// touches beyond it.
const std::vector<Touch>& Input::touches() {
  const InputState* s = Read();
  return s ? s->touches() : kNoTouches;
}
Touch Input::GetTouch(int index) {
  const std::vector<Touch>& all = touches();
  // Negative indices are tested first, before the cast to size_t below would turn -1 into a huge
  // number. With two touches, 0 and 1 pass and 2 is logged.
  if (index < 0 || index >= static_cast<int>(all.size())) {
    Debug::LogError("Input::GetTouch(" + std::to_string(index) + "): there are " + std::to_string(all.size()) +
                    " touches");
    return Touch{};
  }
  return all[static_cast<size_t>(index)];
}

bool Input::GetMouseButton(int button) {
  const InputState* s = Read();
  return s ? s->GetMouseButton(button) : false;
}
bool Input::GetMouseButtonDown(int button) {
  const InputState* s = Read();
  return s ? s->GetMouseButtonDown(button) : false;
}
bool Input::GetMouseButtonUp(int button) {
  const InputState* s = Read();
  return s ? s->GetMouseButtonUp(button) : false;
}
Vector2 Input::mousePosition() {
  const InputState* s = Read();
  return s ? s->mousePosition() : Vector2(0);
}

float Input::GetGamepadAxis(GamepadAxis axis) {
  const InputState* s = Read();
  return s ? s->GetGamepadAxis(axis) : 0;
}
bool Input::GetGamepadButton(GamepadButton button) {
  const InputState* s = Read();
  return s ? s->GetGamepadButton(button) : false;
}
bool Input::GetGamepadButtonDown(GamepadButton button) {
  const InputState* s = Read();
  return s ? s->GetGamepadButtonDown(button) : false;
}
bool Input::GetGamepadButtonUp(GamepadButton button) {
  const InputState* s = Read();
  return s ? s->GetGamepadButtonUp(button) : false;
}

Vector3 Input::acceleration() {
  const InputState* s = Read();
  // Idle is not zero here: without input state the reading is one unit along -z.
  return s ? s->acceleration() : Vector3(0, 0, -1);
}
float Input::GetAxis(std::string_view name) {
  const InputState* s = Read();
  return s ? s->GetAxis(name) : 0;
}
float Input::GetAxisRaw(std::string_view name) {
  const InputState* s = Read();
  return s ? s->GetAxisRaw(name) : 0;
}

// framesLater is handed on with the touch, so a script can queue a whole gesture at once, such as
// a press at 0 and its release at 5.
void Input::SimulateTouch(int fingerId, Vector2 position, TouchPhase phase, int framesLater) {
  Feed().QueueTouch(fingerId, position, phase, framesLater);
}
void Input::SetKey(KeyCode key, bool down) { Feed().QueueKey(key, down); }
void Input::SetMouseButton(int button, bool down) { Feed().QueueMouseButton(button, down); }
void Input::SetMousePosition(Vector2 position) { Feed().QueueMousePosition(position); }
void Input::SetGamepadAxis(GamepadAxis axis, float value) { Feed().QueueGamepadAxis(axis, value); }
void Input::SetGamepadButton(GamepadButton button, bool down) { Feed().QueueGamepadButton(button, down); }
void Input::SetAcceleration(Vector3 value) { Feed().QueueAcceleration(value); }
// Goes through the same queueing as the other feeds, so releases do not show up in the middle of a
// frame's reads.
void Input::ReleaseAll() { Feed().QueueReleaseAll(); }

}  // namespace engine
