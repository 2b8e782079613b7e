#pragma once
// A value between minValue and maxValue set by dragging along the slider.
// The value is always kept within the range (and whole when wholeNumbers is
// on); every change calls onValueChanged with the new value, whether made by
// a finger or by code (SetValueWithoutNotify stays silent). The fill
// rectangle stretches to the value, or a filled image's fill amount follows
// it; the handle sits at the value. A press on the track jumps there; a
// press on the handle keeps the finger's offset so it does not jump.
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  UiEvent<float> onValueChanged;

  float minValue() const { return minValue_; }
  void minValue(float value);
  float maxValue() const { return maxValue_; }
  void maxValue(float value);
  bool wholeNumbers() const { return wholeNumbers_; }
  void wholeNumbers(bool value);
  float value() const { return value_; }
  void value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  void normalizedValue(float t);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  // The rectangle the pointer is measured against: the handle's or the
  // fill's parent, else the slider itself.
  const Transform* TrackOf() const;
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  Vector2 handleOffset_{0, 0};
};

}  // namespace engine
