#include "engine/ui/Selectable.h"

#include <algorithm>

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
  if (Graphic* g = targetGraphic.Get()) g->tint(Color::white);
}

void Selectable::interactable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  if (!value) pressCount_ = 0;
  ApplyTint(!isActiveAndEnabled());
}

bool Selectable::IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  ++pressCount_;
  ApplyTint(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
  if (pressCount_ == 0) return;
  --pressCount_;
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
    fadeElapsed_ = colors.fadeDuration;
    g->tint(fadeTo_);
  } else {
    fadeFrom_ = g->tint();
    fadeElapsed_ = 0;
  }
}

void Selectable::Update() {
  Graphic* g = targetGraphic.Get();
  if (!g || fadeElapsed_ >= colors.fadeDuration) return;
  fadeElapsed_ = std::min(colors.fadeDuration, fadeElapsed_ + Time::unscaledDeltaTime());
  g->tint(fadeElapsed_ >= colors.fadeDuration ? fadeTo_ : Color::Lerp(fadeFrom_, fadeTo_, fadeElapsed_ / colors.fadeDuration));
}

}  // namespace engine
