/*
 * Empties SDL's event queue once per Pump call and turns it into the engine's input state, pause
 * state and screen size. The small Map functions translate SDL's codes, and whatever they do not
 * know is dropped. One game controller at most is in use, and events from others are filtered out
 * by instance ID. Screenshot and redraw requests are kept as flags until their Take methods
 * collect them. The window is held by reference and must outlive the pump.
 */
#include "engine/platform/sdl/SdlEventPump.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace engine {
namespace {

// Scancodes name physical positions, not printed letters, so a WASD layout keeps its shape on
// other keyboards.
std::optional<KeyCode> MapKey(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    // Relies on KeyCode listing its letters without gaps, as SDL does: scancode C is 2 past A and
    // becomes KeyCode::A + 2. The digits and function keys below need the same.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
  }
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
  }
  switch (code) {
    // SDL puts 0 after 9, outside the run handled above, so it needs a case of its own.
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    default: return std::nullopt;
  }
}

std::optional<GamepadButton> MapButton(Uint8 button) {
  // SDL names the face buttons as on an Xbox pad, while the engine names them by position: A is
  // the lowest one, hence South.
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
    default: return std::nullopt;
  }
}

SdlEventPump::Orientation ScreenOrientation(const SdlWindow& window) {
  const int display = SDL_GetWindowDisplayIndex(window.handle());
  // A failed display lookup gives a negative index. That and an unknown orientation both end as
  // Portrait, for which ToAcceleration leaves the axes as they are.
  switch (display >= 0 ? SDL_GetDisplayOrientation(display) : SDL_ORIENTATION_UNKNOWN) {
    case SDL_ORIENTATION_PORTRAIT_FLIPPED: return SdlEventPump::Orientation::PortraitFlipped;
    case SDL_ORIENTATION_LANDSCAPE: return SdlEventPump::Orientation::Landscape;
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return SdlEventPump::Orientation::LandscapeFlipped;
    default: return SdlEventPump::Orientation::Portrait;
  }
}

}  // namespace

SdlEventPump::SdlEventPump(SdlWindow& window) : window_(window) {
  // Fingers and the mouse stay apart: the input state makes the mouse a touch itself.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Failure is not fatal: window, mouse, touch and keyboard events do not depend on these
  // subsystems. The result is kept so that the destructor quits only what was started.
  devicesStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0;
  if (!devicesStarted_) Debug::LogWarning(std::string("No game controllers or sensors: ") + SDL_GetError());
  // Picks up a controller that is already plugged in. SDL may announce it again as added, which is
  // harmless because OpenControllers returns when one is open.
  OpenControllers();
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      accelerometer_ = SDL_SensorOpen(i);
      if (accelerometer_) Debug::Log("Accelerometer found");
      // Only the first accelerometer is tried, even if it fails to open.
      break;
    }
  }
  // Gives the game the real size before the first Pump.
  Screen::SetResolution(window_.drawableWidth(), window_.drawableHeight());
}

SdlEventPump::~SdlEventPump() {
  // Devices are closed before the subsystems they belong to.
  if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
  controller_ = nullptr;
  if (accelerometer_) SDL_SensorClose(static_cast<SDL_Sensor*>(accelerometer_));
  if (devicesStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

void SdlEventPump::OpenControllers() {
  // The first controller keeps its place; another one is opened only after this one has gone.
  if (controller_) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    // Skips joysticks for which SDL has no controller mapping.
    if (!SDL_IsGameController(i)) continue;
    controller_ = SDL_GameControllerOpen(i);
    if (controller_) {
      const char* name = SDL_GameControllerName(static_cast<SDL_GameController*>(controller_));
      Debug::Log(std::string("Game controller connected: ") + (name ? name : "(unnamed)"));
      return;
    }
  }
}

void SdlEventPump::CloseController() {
  SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
  controller_ = nullptr;
  // Nothing more will come from this pad, so a stick or button held as it was unplugged would
  // otherwise stay held.
  for (int a = 0; a < kGamepadAxisCount; ++a) Input::SetGamepadAxis(static_cast<GamepadAxis>(a), 0);
  for (int b = 0; b < kGamepadButtonCount; ++b) Input::SetGamepadButton(static_cast<GamepadButton>(b), false);
}

// Reads and clears the flag in one step, so several presses between two calls count as one
// request.
bool SdlEventPump::TakeScreenshotRequest() { return std::exchange(screenshotRequested_, false); }
bool SdlEventPump::TakeExposed() { return std::exchange(exposed_, false); }

void SdlEventPump::SetPaused(World& world, bool paused) {
  // One change can arrive as several events, such as minimised and focus lost. Only the first gets
  // through, so the world is told once per change.
  if (paused == paused_) return;
  paused_ = paused;
  // Keys released while the window was away never reach us: let go of everything.
  if (paused) Input::ReleaseAll();
  world.SetApplicationPaused(paused);
}

// A device held upright in portrait reads about (0, 9.8, 0) and comes out as (0, -1, 0). In
// Landscape the device's x axis points up, so the reading is (9.8, 0, 0); the turn makes it (0,
// 9.8, 0), and the result is again (0, -1, 0), down on the screen.
Vector3 SdlEventPump::ToAcceleration(const Vector3& a, Orientation orientation) {
  // Device axes to screen axes: x right, y up, z out of the screen.
  Vector3 s = a;
  switch (orientation) {
    case Orientation::Portrait: break;
    case Orientation::PortraitFlipped: s = Vector3(-a.x, -a.y, a.z); break;
    case Orientation::Landscape: s = Vector3(-a.y, a.x, a.z); break;        // the device's right side up
    case Orientation::LandscapeFlipped: s = Vector3(a.y, -a.x, a.z); break;  // its left side up
  }
  // SDL reads +g away from the ground; the input state reads the pull of gravity.
  return -s / static_cast<float>(SDL_STANDARD_GRAVITY);
}

bool SdlEventPump::Pump(World& world) {
  // Scale and size are read once, so events in this batch that follow a resize still use the old
  // size. As an example of the conversion below, at scale 2 and height 1440 the window point (100,
  // 50) becomes (200, 1340).
  const float scale = window_.pixelScale();
  const float height = static_cast<float>(window_.drawableHeight());
  const float width = static_cast<float>(window_.drawableWidth());
  // SDL counts from the top-left in window units; the input state from the
  // bottom-left in drawable pixels.
  auto toScreen = [&](float x, float y) { return Vector2(x * scale, height - y * scale); };

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      // Returns at once: events still queued are not handled, and the screen size is not brought
      // up to date.
      case SDL_QUIT: return false;
      case SDL_WINDOWEVENT:
        // Losing focus is enough to pause, even if the window stays visible.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          SetPaused(world, true);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
          SetPaused(world, false);
        }
        // A separate test, not an else branch, because a restored window must both resume and be
        // redrawn.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          exposed_ = true;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      // Both background events lead here, and SetPaused ignores the second.
      case SDL_APP_DIDENTERBACKGROUND: SetPaused(world, true); break;
      case SDL_APP_DIDENTERFOREGROUND: SetPaused(world, false); break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger, already a touch
        Input::SetMousePosition(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                           : e.button.button == SDL_BUTTON_RIGHT ? 1
                           : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                  : -1;
        // Buttons other than left, right and middle are ignored, along with their position.
        if (button < 0) break;
        // The position goes first, so the press lands where it was made even if no motion event
        // came before it.
        Input::SetMousePosition(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        Input::SetMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                 : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                          : TouchPhase::Moved;
        // Finger positions come normalised to the window.
        const Vector2 pos(e.tfinger.x * width, height - e.tfinger.y * height);
        // SDL's finger ID has 64 bits. The mask keeps the low 31, so the ID fits an int and is not
        // negative: -1 becomes 0x7fffffff.
        Input::SimulateTouch(static_cast<int>(e.tfinger.fingerId & 0x7fffffff), pos, phase);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Drops the repeats of a held key; without this, holding F12 would ask for a new
        // screenshot again and again.
        if (e.key.repeat) break;
        // F12 is not swallowed: the line below passes it on to the game as well.
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F12) screenshotRequested_ = true;
        if (auto key = MapKey(e.key.keysym.scancode)) Input::SetKey(*key, e.type == SDL_KEYDOWN);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: OpenControllers(); break;
      case SDL_CONTROLLERDEVICEREMOVED:
        // For a removal SDL gives an instance ID, so another pad being unplugged leaves ours
        // alone.
        if (controller_ &&
            e.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(controller_)))) {
          CloseController();
          Debug::Log("Game controller disconnected");
          // Falls back to another connected pad, if there is one.
          OpenControllers();
        }
        break;
      case SDL_CONTROLLERAXISMOTION: {
        if (!IsOurs(e.caxis.which)) break;
        // The raw range is -32768 to 32767, so the lowest value would give slightly less than -1
        // without the clamp.
        const float v = std::max(-1.0f, e.caxis.value / 32767.0f);
        switch (e.caxis.axis) {
          case SDL_CONTROLLER_AXIS_LEFTX: Input::SetGamepadAxis(GamepadAxis::LeftX, v); break;
          // SDL's stick values grow downwards; the sign is turned so that up is positive. The
          // triggers run from 0 to 1 and need no change.
          case SDL_CONTROLLER_AXIS_LEFTY: Input::SetGamepadAxis(GamepadAxis::LeftY, -v); break;
          case SDL_CONTROLLER_AXIS_RIGHTX: Input::SetGamepadAxis(GamepadAxis::RightX, v); break;
          case SDL_CONTROLLER_AXIS_RIGHTY: Input::SetGamepadAxis(GamepadAxis::RightY, -v); break;
          case SDL_CONTROLLER_AXIS_TRIGGERLEFT: Input::SetGamepadAxis(GamepadAxis::LeftTrigger, v); break;
          case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: Input::SetGamepadAxis(GamepadAxis::RightTrigger, v); break;
          default: break;
        }
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (!IsOurs(e.cbutton.which)) break;
        if (auto b = MapButton(e.cbutton.button)) Input::SetGamepadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      case SDL_SENSORUPDATE:
        if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(accelerometer_))) {
          const Vector3 reading(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]);
          // The orientation is asked for with each reading, so turning the device takes effect
          // from the next one.
          Input::SetAcceleration(ToAcceleration(reading, ScreenOrientation(window_)));
        }
        break;
      default: break;
    }
  }
  // Resizes, display moves and DPI changes all end up here.
  const int w = window_.drawableWidth(), h = window_.drawableHeight();
  // A size of zero is not passed on, and an unchanged one is skipped, so SetResolution runs only
  // for a real change.
  if (w > 0 && h > 0 && (w != Screen::width() || h != Screen::height())) Screen::SetResolution(w, h);
  return true;
}

// False for every ID when no controller is open; the null check must come first, since the open
// controller is needed to get the ID to compare.
bool SdlEventPump::IsOurs(int which) const {
  return controller_ &&
         which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(controller_)));
}

}  // namespace engine
