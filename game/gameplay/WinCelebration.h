#pragma once
// The finish's celebration in front of the driving camera: the level run
// shows its object at the win (GameManager::winingParticles) and the win
// screen hides it again. While shown, the camera pushes in on the finish
// over a couple of seconds and springs back when it is hidden; the firework
// shells below it burst on the beats of the fireworks sounds. It runs on the
// real clock, since the finish stops the world.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace game {

class WinCelebration : public engine::Behaviour {
 public:
  // Seconds after the win at which GameManager::WinFire plays its sounds:
  // the shells' burst times, so each bang has its burst.
  static constexpr float kBursts[] = {0.2f, 0.5f, 1.0f, 1.2f};

  engine::Ref<engine::Camera> camera;
  // The camera's field of view at the end of the push-in, and how long it takes.
  float zoomedFieldOfView = 50;
  float zoomSeconds = 1.6f;

  float elapsed() const { return elapsed_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float elapsed_ = 0;
  float fieldOfView_ = 0;  // the camera's own, put back when hidden
  bool zooming_ = false;
};

}  // namespace game
