/*
 * Turns one finger's place on the screen into a stick vector. The first finger down holds the
 * stick until it lifts or the object is disabled, and other fingers' drags and lifts are ignored
 * meanwhile. Press and drag both go through Follow, release and disabling through Centre.
 */
#include "engine/vehicle/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Joystick::OnPointerDown(PointerEventData& e) {
  if (held_) return;
  held_ = true;
  pointer_ = e.pointerId;
  Follow(e);
}

void Joystick::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Joystick::OnDrag(PointerEventData& e) {
  if (held_ && e.pointerId == pointer_) Follow(e);
}

void Joystick::OnPointerUp(PointerEventData& e) {
  if (e.pointerId == pointer_) Centre();
}

void Joystick::OnDisable() { Centre(); }

void Joystick::Follow(const PointerEventData& e) {
  const Canvas* canvas = Canvas::Of(transform());
  const float pixelsPerUnit = canvas ? canvas->scaleFactor() : 1.0f;
  // Pixels become canvas units here, the unit of radius; the floor avoids dividing by a zero
  // scale.
  Vector2 offset = (e.position - RectTransform::ScreenCenterOf(transform())) / std::max(pixelsPerUnit, 1e-4f);
  const float length = glm::length(offset);
  const float reach = std::max(radius, 1.0f);
  if (length > reach) offset *= reach / length;
  if (Transform* k = knob.Get()) k->localPosition({offset.x, offset.y, 0});
  const Vector2 raw = offset / reach;
  // With the default dead zone of 0.12, a push of 0.56 gives 0.44 / 0.88 = 0.5.
  const float amount = glm::length(raw);
  // Past the dead zone the stick answers from zero, so small moves are fine.
  input_ = amount <= deadZone ? Vector2(0) : raw / amount * ((amount - deadZone) / (1.0f - deadZone));
}

void Joystick::Centre() {
  held_ = false;
  input_ = Vector2(0);
  if (Transform* k = knob.Get()) k->localPosition({0, 0, 0});
}

}  // namespace engine
