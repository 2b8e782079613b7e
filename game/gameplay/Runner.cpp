/*
 * Grows the step by frame time, then moves the object by it in world space.
 */
#include "game/gameplay/Runner.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void Runner::Update() {
  // The check comes before the addition, so speed can settle slightly above 1.
  if (speed < 1) speed += acceleration * engine::Time::deltaTime();
  transform()->Translate(engine::Vector3(0, 0, speed), true);
}

}  // namespace game
