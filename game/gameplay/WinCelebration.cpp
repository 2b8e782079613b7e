/*
 * Each showing saves the camera's field of view, eases it towards zoomedFieldOfView in unscaled
 * time, and puts the saved value back when hidden.
 */
#include "game/gameplay/WinCelebration.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace game {

void WinCelebration::OnEnable() {
  elapsed_ = 0;
  zooming_ = static_cast<bool>(camera);
  if (zooming_) fieldOfView_ = camera->fieldOfView;
}

void WinCelebration::OnDisable() {
  if (zooming_ && camera) camera->fieldOfView = fieldOfView_;
  zooming_ = false;
}

void WinCelebration::Update() {
  elapsed_ += engine::Time::unscaledDeltaTime();
  if (!zooming_ || !camera) return;
  // Eased out: a quick push that settles, rather than a steady crawl.
  const float t = zoomSeconds > 0 ? std::clamp(elapsed_ / zoomSeconds, 0.0f, 1.0f) : 1.0f;
  // Halfway through, at t = 0.5, eased is 0.875: going from 60 to 50, the view already stands at
  // 51.25.
  const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
  camera->fieldOfView = fieldOfView_ + (zoomedFieldOfView - fieldOfView_) * eased;
}

}  // namespace game
