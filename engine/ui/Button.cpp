#include "engine/ui/Button.h"

namespace engine {

// With several fingers on it, the button is held from the first press to
// the last release.
void Button::OnPointerDown(PointerEventData& eventData) {
  if (!IsInteractable()) return;
  const bool first = pressCount() == 0;
  Selectable::OnPointerDown(eventData);
  if (first) onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& eventData) {
  const bool last = pressCount() == 1;
  Selectable::OnPointerUp(eventData);
  if (last && IsInteractable()) onPointerUp.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
