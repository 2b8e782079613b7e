#pragma once
// A push button. A click (press and release over it) calls onClick; the press
// and the release call onPointerDown and onPointerUp (hold-to-act controls
// such as the brake), once per hold however many fingers are on it. None of them fire while the button is not
// interactable or its component is switched off. Other behaviours on the
// same object that implement the pointer interfaces are called by the event
// system whatever the button's state.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
