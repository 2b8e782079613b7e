#pragma once
// What whoever drives a car wants of it this step: on-screen controls, the
// keyboard or a pad, an autopilot or a test. The car reads it in its fixed
// step; values out of range are taken as their nearest limit.
namespace engine {

struct DriveInput {
  float steer = 0;     // -1 full left .. 1 full right
  float throttle = 0;  // 0..1
  float brake = 0;     // 0..1; held at a standstill it reverses
  bool handbrake = false;
  bool boost = false;  // the boost control is held (the game decides what a boost does)
};

}  // namespace engine
