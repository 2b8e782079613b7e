#pragma once
// Time that the game's time scale does not touch: it keeps running while a
// pause holds the time scale at 0.
namespace game {

class RealTime {
 public:
  // Seconds since the application started.
  static float time();
  // Duration of the last frame in seconds.
  static float deltaTime();
};

}  // namespace game
