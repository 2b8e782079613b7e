#include "game/gameplay/CameraFollow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void CameraFollow::Start() { vehicle = engine::Ref<engine::GameObject>(engine::GameObject::FindWithTag("Player")); }

void CameraFollow::Update() {
  // The level run makes the vehicle in its own start, which may come after
  // ours; keep looking until it is there.
  if (!vehicle) vehicle = engine::Ref<engine::GameObject>(engine::GameObject::FindWithTag("Player"));
  engine::GameObject* target = vehicle.Get();
  if (!target) return;

  engine::Transform* self = transform();
  const engine::Quaternion from = self->rotation();
  self->LookAt(target->transform()->position());
  const engine::Quaternion look = self->rotation();
  // Looking straight up or down has no defined roll (LookAt gives NaN
  // there); hold the view until the car is off the vertical again.
  if (glm::any(glm::isnan(glm::vec4(look.x, look.y, look.z, look.w)))) {
    self->rotation(from);
    return;
  }
  const float t = std::clamp(speed * engine::Time::deltaTime(), 0.0f, 1.0f);
  self->rotation(glm::normalize(glm::slerp(from, look, t)));
}

}  // namespace game
