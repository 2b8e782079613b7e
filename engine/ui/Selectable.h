#pragma once
// The base of the widgets a finger works (Button, Slider): the interactable
// switch and the tint of a target graphic for the normal, pressed and
// disabled states, faded over a short time in real time so it also runs in a
// paused game. With a pressedScale other than 1 a press also shrinks (or
// grows) the object to it quickly, and the release springs it back with a
// small overshoot, in real time as well. A switched-off component takes no
// input, and one that is not interactable shows the disabled tint and
// ignores presses.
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
  // The object's scale while pressed, as a fraction of its own; 1: no change.
  float pressedScale = 1;
  static constexpr float kPressSeconds = 0.06f;    // real seconds
  static constexpr float kReleaseSeconds = 0.22f;  // real seconds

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
  void StartScale(bool pressed);
  void ApplyScale(float factor);

  bool interactable_ = true;
  int pressCount_ = 0;  // fingers holding it
  Color fadeFrom_ = Color::white;
  Color fadeTo_ = Color::white;
  float fadeElapsed_ = 0;
  // The press animation: the factor on restScale_ from `scaleFrom_` to
  // `scaleTo_`; restScale_ is the object's own scale, taken at the press.
  bool scaling_ = false;
  bool scalePressed_ = false;
  float scaleNow_ = 1, scaleFrom_ = 1, scaleTo_ = 1, scaleElapsed_ = 0;
  Vector3 restScale_{1, 1, 1};
};

}  // namespace engine
