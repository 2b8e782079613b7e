/*
 * Runs two independent animations from the press state: a tint fade on the target graphic and a
 * scale on the transform. Pointer events and the interactable switch change the state and set up
 * start and end values; Update advances both in unscaled time. Enabling and disabling forget held
 * presses and set the tint without a fade.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  pressCount_ = 0;
  ApplyTint(true);
}

void Selectable::OnDisable() {
  pressCount_ = 0;
  // Hidden mid-press, it comes back at its own size.
  if (scaling_ || scaleNow_ != 1) ApplyScale(1);
  scaling_ = false;
  if (Graphic* g = targetGraphic.Get()) g->tint(Color::white);
}

void Selectable::interactable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  if (!value && pressCount_ > 0) {
    // Fingers still down are forgotten; their later releases find a zero count and return early in
    // OnPointerUp.
    pressCount_ = 0;
    StartScale(false);
  }
  ApplyTint(!isActiveAndEnabled());
}

bool Selectable::IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  if (++pressCount_ == 1) StartScale(true);
  ApplyTint(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
  if (pressCount_ == 0) return;
  if (--pressCount_ == 0) StartScale(false);
  ApplyTint(false);
}

Color Selectable::TargetTint() const {
  if (!interactable_) return colors.disabledColor;
  return pressCount_ > 0 ? colors.pressedColor : colors.normalColor;
}

void Selectable::ApplyTint(bool instant) {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  fadeTo_ = TargetTint();
  if (instant || colors.fadeDuration <= 0) {
    fadeFrom_ = fadeTo_;
    // Counts the fade as finished, so Update leaves the tint alone.
    fadeElapsed_ = colors.fadeDuration;
    g->tint(fadeTo_);
  } else {
    // Starting from the tint now shown avoids a jump when a press is released mid-fade.
    fadeFrom_ = g->tint();
    fadeElapsed_ = 0;
  }
}

void Selectable::StartScale(bool pressed) {
  if (pressedScale == 1 && !scaling_ && scaleNow_ == 1) return;
  // The rest size is read only at rest. Read mid-animation, it would take a shrunken size as the
  // normal one, and repeated presses would shrink the element further.
  if (!scaling_ && scaleNow_ == 1) restScale_ = transform()->localScale();
  scaling_ = true;
  scalePressed_ = pressed;
  scaleFrom_ = scaleNow_;
  scaleTo_ = pressed && std::isfinite(pressedScale) && pressedScale > 0 ? pressedScale : 1.0f;
  scaleElapsed_ = 0;
}

void Selectable::ApplyScale(float factor) {
  scaleNow_ = factor;
  transform()->localScale(restScale_ * factor);
  // The release overshoot takes the factor above 1; the hit scale stays at 1 meanwhile.
  if (Graphic* g = targetGraphic.Get()) g->hitScale(std::min(factor, 1.0f));
}

void Selectable::Update() {
  if (scaling_) {
    const float duration = scalePressed_ ? kPressSeconds : kReleaseSeconds;
    scaleElapsed_ = std::min(duration, scaleElapsed_ + Time::unscaledDeltaTime());
    const float t = scaleElapsed_ / duration;
    // Pressing eases out; the release overshoots a little and settles (ease-out-back).
    constexpr float kBack = 1.70158f;
    const float u = t - 1;
    // Both curves run from 0 to 1. At t 0.5 the press has reached 0.75, while the release is
    // already at about 1.09.
    const float eased = scalePressed_ ? 1 - u * u : 1 + (kBack + 1) * u * u * u + kBack * u * u;
    // The end value is assigned exactly, as StartScale and OnDisable compare scaleNow_ with 1.
    ApplyScale(t >= 1 ? scaleTo_ : scaleFrom_ + (scaleTo_ - scaleFrom_) * eased);
    if (t >= 1) scaling_ = false;
  }
  Graphic* g = targetGraphic.Get();
  if (!g || fadeElapsed_ >= colors.fadeDuration) return;
  fadeElapsed_ = std::min(colors.fadeDuration, fadeElapsed_ + Time::unscaledDeltaTime());
  g->tint(fadeElapsed_ >= colors.fadeDuration ? fadeTo_ : Color::Lerp(fadeFrom_, fadeTo_, fadeElapsed_ / colors.fadeDuration));
}

}  // namespace engine
