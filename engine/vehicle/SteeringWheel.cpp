/*
 * Adds up the small turns of one finger around the wheel's centre, rather than pointing the wheel
 * at the finger, so grabbing it anywhere causes no jump. While a finger holds it, Update leaves
 * the angle alone; after that Update winds it back to zero. Show copies the angle to the transform
 * after each change.
 */
#include "engine/vehicle/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr float kDegrees = 180.0f / 3.14159265f;
// Too near the centre the angle jumps about; the wheel ignores it there.
constexpr float kDeadRadius = 8.0f;

// Takes the short way round: a finger going from 170 to -170 degrees differs by -340, which
// becomes 20.
float Wrap(float degrees) {
  while (degrees > 180) degrees -= 360;
  while (degrees < -180) degrees += 360;
  return degrees;
}

}  // namespace

bool SteeringWheel::PointerAngle(const PointerEventData& e, float& degrees) const {
  const Vector2 d = e.position - RectTransform::ScreenCenterOf(transform());
  if (glm::length(d) < kDeadRadius) return false;
  degrees = std::atan2(d.y, d.x) * kDegrees;
  return true;
}

void SteeringWheel::OnPointerDown(PointerEventData& e) {
  if (held_) return;  // one finger steers
  held_ = true;
  pointer_ = e.pointerId;
  // A press too near the centre has no usable angle, so straight up stands in.
  if (!PointerAngle(e, lastPointerAngle_)) lastPointerAngle_ = 90;
}

void SteeringWheel::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void SteeringWheel::OnDrag(PointerEventData& e) {
  if (!held_ || e.pointerId != pointer_) return;
  float now;
  if (!PointerAngle(e, now)) return;
  // Screen angles grow anticlockwise; the wheel's grow clockwise.
  angle_ = std::clamp(angle_ - Wrap(now - lastPointerAngle_), -maximumAngle, maximumAngle);
  lastPointerAngle_ = now;
  Show();
}

void SteeringWheel::OnPointerUp(PointerEventData& e) {
  if (e.pointerId == pointer_) held_ = false;
}

void SteeringWheel::Release() { held_ = false; }

void SteeringWheel::Update() {
  if (held_ || angle_ == 0) return;
  const float step = releaseSpeed * Time::unscaledDeltaTime();
  // Stops exactly at 0 rather than swinging past it on a long frame.
  angle_ = angle_ > 0 ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step);
  Show();
}

void SteeringWheel::OnDisable() {
  held_ = false;
  angle_ = 0;
  Show();
}

void SteeringWheel::Show() { transform()->localEulerAngles({0, 0, -angle_}); }

}  // namespace engine
