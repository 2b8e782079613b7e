#include "game/gameplay/ObjectRotator.h"

#include "engine/core/Transform.h"

namespace game {

void ObjectRotator::Update() {
  const engine::Vector3 degrees = direction * speed;
  if (degrees != turnDegrees_) {
    turnDegrees_ = degrees;
    turn_ = engine::EulerDegrees(degrees);
  }
  // Transform::Rotate about the own axes, with the turn made once.
  engine::Transform* t = transform();
  t->localRotation(glm::normalize(t->localRotation() * turn_));
}

}  // namespace game
