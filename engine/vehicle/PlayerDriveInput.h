#pragma once
// The player's wish for the car, from every way the player can drive at
// once: the active on-screen controls (when the controller type is mobile),
// the keyboard (arrows/WASD steer and drive, S or Down brakes and reverses,
// Space is the handbrake, Shift boosts) and a game pad (left stick steers,
// right trigger drives, left trigger brakes, A handbrake, X or the right
// shoulder boosts). The strongest of them wins.
#include "engine/vehicle/DriveInput.h"

namespace engine {

class PlayerDriveInput {
 public:
  static DriveInput Read();
  static DriveInput Keyboard();
  static DriveInput Gamepad();
  // The stronger wish on each control.
  static DriveInput Merge(const DriveInput& a, const DriveInput& b);
};

}  // namespace engine
