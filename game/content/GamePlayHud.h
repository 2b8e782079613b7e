#pragma once
// The gameplay scene's driving HUD (screen Hud, the first screen), built
// from its layout: the vehicle package's on-screen controls for every
// steering method, the boost button over its nitro gauge, the brake button,
// and the drag area behind them all with its hint.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

class GameManager;
class GamePlayCameras;

class GamePlayHud {
 public:
  static constexpr const char* kLayout = "GamePlay/Screen_GameplayHUD";
  static engine::GameObject* Build(engine::Transform* canvas, GameManager& run, const GamePlayCameras& cameras);
};

}  // namespace game
