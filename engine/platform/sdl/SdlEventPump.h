#pragma once
// Turns SDL's events into the world's input state and application events:
// fingers as touches, the mouse (as one more touch, through the input
// state), keys, hot-plugged game controllers, the accelerometer where the
// device has one, window resizes, and focus or backgrounding as the
// application-pause notification.
namespace engine {

class SdlWindow;
class World;

class SdlEventPump {
 public:
  explicit SdlEventPump(SdlWindow& window);
  ~SdlEventPump();
  SdlEventPump(const SdlEventPump&) = delete;
  SdlEventPump& operator=(const SdlEventPump&) = delete;

  // Handles every pending event. False once the player closed the window.
  bool Pump(World& world);
  // F12 was pressed since the last call.
  bool TakeScreenshotRequest();

 private:
  void OpenControllers();
  SdlWindow& window_;
  void* controller_ = nullptr;
  void* accelerometer_ = nullptr;
  bool screenshotRequested_ = false;
  bool paused_ = false;
};

}  // namespace engine
