#pragma once
// The gameplay scene "GamePlay": the level run controller and the autopilot,
// the driving camera rig (chase camera, the stunt's pivot with "RightView",
// the main camera with the boost's motion blur and the win fireworks), the
// cinematic fly-by camera, the finish camera, the environment, the run's
// position marker, and the canvas with its screens: the HUD with the
// on-screen driving controls, the boost and brake buttons, the nitro gauge,
// the drag area and its hint, and plain Win and Revive panels.
namespace game {

class GamePlayScene {
 public:
  static constexpr const char* kName = "GamePlay";
  static void Build();
};

}  // namespace game
