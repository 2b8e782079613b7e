#pragma once
// A fixed camera that keeps turning toward the player vehicle (the object
// tagged "Player"): every frame it turns part of the way from its rotation
// toward the one that looks at the vehicle, by speed x the frame's game
// time. It never moves, and it stands still while the time scale is 0.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class CameraFollow : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> vehicle;  // found by its tag when the camera starts
  float speed = 5;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
