#pragma once
// The gameplay scene "GamePlay": the level run controller and the autopilot,
// the driving camera rig (chase camera, the stunt's pivot with "RightView",
// the main camera with the boost's motion blur and the win fireworks), the
// cinematic fly-by camera, the finish camera, the environment, the run's
// position marker, and the canvas with its screens, each from its layout:
// the count-in (the first screen), the HUD with the driving controls, the
// pause, win, revive and fail screens, the game loader and the rating pop-up.
#include "game/data/Level.h"
#include "game/data/LevelType.h"

namespace game {

class GamePlayScene {
 public:
  static constexpr const char* kName = "GamePlay";
  static void Build();
  // Selects `level` in mode `mode` and loads this scene to play it; false
  // (one log line, nothing changed) without the menu's managers or a level.
  static bool Play(const LevelRef& level, LevelType mode);
};

}  // namespace game
