#pragma once
// The gameplay scene's cameras: the cinematic fly-by of the count-in on the
// run's position marker, the driving rig (chase camera, the stunt's pivot
// with "RightView", the main camera with the boost's motion blur and the
// win fireworks), and the finish camera.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/ChaseCamera.h"

namespace game {

class GamePlayCameras {
 public:
  engine::ChaseCamera* chase = nullptr;
  engine::GameObject* pivot = nullptr;
  engine::Camera* main = nullptr;
  engine::GameObject* particles = nullptr;
  engine::Camera* finish = nullptr;

  // The count-in's fly-by under `marker`: on from the scene's start until the
  // start screen switches it off at "Go".
  static engine::GameObject* BuildCinematicCamera(engine::Transform* marker);
  // The driving rig, built off until "Go", and the finish camera.
  static GamePlayCameras Build();
};

}  // namespace game
