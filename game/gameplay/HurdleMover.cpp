/*
 * Works out a hurdle's pose afresh each frame from the pose saved in Start and the time elapsed,
 * so position errors cannot build up.
 */
#include "game/gameplay/HurdleMover.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

namespace {
constexpr float kTwoPi = 6.28318531f;
}

float HurdleMover::Offset(float seconds) const {
  // A period of 0 holds the authored pose instead of dividing by zero.
  if (period <= 0) return 0;
  return std::sin(kTwoPi * (seconds / period + phase));
}

void HurdleMover::Start() {
  origin_ = transform()->localPosition();
  heading_ = transform()->localRotation();
  Place();
}

void HurdleMover::Update() {
  elapsed_ += engine::Time::deltaTime();
  Place();
}

void HurdleMover::Place() {
  const float s = Offset(elapsed_);
  // With slide 4 and s at 1 the hurdle stands 2 m along its own x, which heading_ turns into the
  // parent's space.
  transform()->localPosition(origin_ + heading_ * engine::Vector3(slide * 0.5f * s, 0, 0));
  transform()->localRotation(heading_ * engine::EulerDegrees(engine::Vector3(0, swing * s, 0)));
}

}  // namespace game
