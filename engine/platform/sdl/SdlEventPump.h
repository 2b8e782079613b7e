#pragma once
// Turns SDL's events into the world's input state and application events:
// fingers as touches, the mouse (as one more touch, through the input
// state; SDL's mouse events made from fingers are ignored), keys,
// hot-plugged game controllers (the first one connected drives the pad
// state), the accelerometer where the device has one (in multiples of g,
// turned to the screen's orientation: flat face up reads (0, 0, -1), upright
// in portrait (0, -1, 0)), window resizes, and focus loss or backgrounding
// as the application-pause notification, with every key, button and finger
// let go so nothing stays held while the player is away.
#include "engine/core/Math.h"

namespace engine {

class SdlWindow;
class World;

class SdlEventPump {
 public:
  // How the screen is turned from the device's natural (portrait) way up.
  enum class Orientation { Portrait, PortraitFlipped, Landscape, LandscapeFlipped };

  explicit SdlEventPump(SdlWindow& window);
  ~SdlEventPump();
  SdlEventPump(const SdlEventPump&) = delete;
  SdlEventPump& operator=(const SdlEventPump&) = delete;

  // Handles every pending event. False once the player closed the window.
  bool Pump(World& world);
  // F12 was pressed since the last call.
  bool TakeScreenshotRequest();
  // The window was shown, uncovered or resized since the last call: what it
  // showed must be drawn again.
  bool TakeExposed();
  bool paused() const { return paused_; }
  bool hasController() const { return controller_ != nullptr; }
  bool hasAccelerometer() const { return accelerometer_ != nullptr; }

  // SDL's accelerometer reading (m/s², device axes, +g away from the ground)
  // as the input state reports it.
  static Vector3 ToAcceleration(const Vector3& metresPerSecond2, Orientation orientation);

 private:
  void OpenControllers();
  void CloseController();
  void SetPaused(World& world, bool paused);
  bool IsOurs(int joystickInstance) const;
  SdlWindow& window_;
  void* controller_ = nullptr;
  void* accelerometer_ = nullptr;
  bool screenshotRequested_ = false;
  bool exposed_ = false;
  bool paused_ = false;
  bool devicesStarted_ = false;
};

}  // namespace engine
