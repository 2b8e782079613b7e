#pragma once
// The garage's stage in the menu scene: a camera that draws the shown car
// behind the UI, lit by a key light and a cool fill, on a round floor in
// front of the garage backdrop. The car stands on a turntable spot that
// turns slowly, so each car is seen from all sides. Built inactive: the
// garage switches it on while it shows.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class GarageDisplay {
 public:
  struct Built {
    engine::GameObject* root = nullptr;
    engine::Transform* vehicleSpot = nullptr;
  };
  static Built Build();
  // Degrees the turntable turns each frame.
  static constexpr float kTurnPerFrame = 0.25f;
};

}  // namespace game
