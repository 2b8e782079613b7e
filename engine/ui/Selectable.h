#pragma once
// The base of the widgets a finger works (Button, Slider): the interactable
// switch and the tint of a target graphic for the normal, pressed and
// disabled states, faded over a short time in real time so it also runs in a
// paused game. A switched-off component takes no input, and one that is not
// interactable shows the disabled tint and ignores presses.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Color.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
  Color normalColor = Color::white;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float fadeDuration = 0.1f;  // real seconds
};

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  // Tinted by state; the graphic on the same object unless set.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;
  // The size it shrinks to while held.
  float pressedScale = 1;

  bool interactable() const { return interactable_; }
  void interactable(bool value);
  // Interactable, enabled and active.
  bool IsInteractable() const;
  bool isPressed() const { return pressCount_ > 0 && IsInteractable(); }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void ApplyTint(bool instant);
  int pressCount() const { return pressCount_; }

 private:
  Color TargetTint() const;

  bool interactable_ = true;
  int pressCount_ = 0;  // fingers holding it
  Color fadeFrom_ = Color::white;
  Color fadeTo_ = Color::white;
  float fadeElapsed_ = 0;
};

}  // namespace engine
