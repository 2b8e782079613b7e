#pragma once
// The world's clocks. Game time (time, deltaTime) runs at timeScale; the
// unscaled and real-time clocks do not. Headless runs advance every clock by
// a fixed frame time, so results are exact; windowed runs read the wall clock.
#include <cstdint>

namespace engine {

struct TimeState {
  double timeScale = 1.0;
  double deltaTime = 0;
  double unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  // The last frame's real duration, not capped: after a stall it still
  // matches realtimeSinceStartup while the game clocks stay capped.
  double realtimeDeltaTime = 0;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;
  double maximumDeltaTime = 1.0 / 3.0;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float timeScale();
  static void timeScale(float value);  // negative values are taken as 0
  // Inside a fixed step this is fixedDeltaTime, as physics code expects.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float realtimeDeltaTime();
  static float fixedDeltaTime();
  static void fixedDeltaTime(float value);
  static float fixedTime();
  static uint64_t frameCount();
};

}  // namespace engine
