#pragma once
// The gameplay scene's HUD (screen Hud), from its layout: the level, the
// clock, the coins and the pause button, the vehicle package's on-screen
// controls for every steering method (steering under the left thumb, pedals,
// brake and the boost over its nitro gauge under the right), and the drag
// area behind them with its hint. What the layout cannot reach is wired
// here: the run's drag hint, the boost's driving camera and its sound.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

class GameManager;
class GamePlayCameras;

class GamePlayHud {
 public:
  static engine::GameObject* Build(engine::Transform* canvas, GameManager& run, const GamePlayCameras& cameras);
};

}  // namespace game
