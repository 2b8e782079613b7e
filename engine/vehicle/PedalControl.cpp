#include "engine/vehicle/PedalControl.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void PedalControl::Clear() {
  fingers_ = 0;
  input_ = 0;
}

void PedalControl::OnPointerDown(PointerEventData&) { ++fingers_; }

// A finger cleared away by code may still lift later.
void PedalControl::OnPointerUp(PointerEventData&) { fingers_ = std::max(0, fingers_ - 1); }

void PedalControl::Update() {
  // Real time: the controls answer the same whatever the game's time scale.
  const float dt = Time::unscaledDeltaTime();
  input_ = pressed() ? std::min(1.0f, input_ + sensitivity * dt) : std::max(0.0f, input_ - gravity * dt);
}

void PedalControl::OnDisable() { Clear(); }

}  // namespace engine
