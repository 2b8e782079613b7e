/*
 * Holds one value and keeps the fill, the handle and the listeners in step with it. Changes from
 * code and from drags end in Set, which clamps, redraws and then notifies. UpdateDrag maps a
 * pointer position to track units, then to a fraction, and hands it to normalizedValue. The handle
 * and a stretched fill are placed by anchors, so they follow a resized track without another call.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"

namespace engine {

void Slider::minValue(float v) {
  if (!std::isfinite(v)) return;
  minValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::maxValue(float v) {
  if (!std::isfinite(v)) return;
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::wholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::Clamp(float v) const {
  // The limits may be given in either order, while std::clamp requires the lower one first.
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  // Rounding can step outside fractional limits: in a range of 0 to 2.5, the value 2.5 rounds to 3
  // and is brought back to 2.5.
  if (wholeNumbers_) v = std::clamp(std::round(v), lo, hi);
  return v;
}

void Slider::Set(float v, bool notify) {
  const float clamped = Clamp(v);
  const bool changed = clamped != value_;
  value_ = clamped;
  UpdateVisuals();
  // The value is stored and drawn first, so a listener that reads the slider sees the new state.
  if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  if (minValue_ == maxValue_) return 0;
  // Swapped limits work too, as both signs flip: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::normalizedValue(float t) {
  if (std::isnan(t)) return;
  value(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  Set(value_, false);
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const int a = axis();
  if (RectTransform* fill = fillRect.Get()) {
    Image* image = fill->gameObject()->GetComponent<Image>();
    if (image && image->type == Image::Type::Filled) {
      image->fillAmount(t);
    } else {
      Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
      // At t 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed; the other axis keeps its
      // anchors.
      lo[a] = reversed() ? 1 - t : 0;
      hi[a] = reversed() ? 1 : t;
      fill->anchorMin(lo);
      fill->anchorMax(hi);
    }
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
    lo[a] = hi[a] = reversed() ? 1 - t : t;
    handle->anchorMin(lo);
    handle->anchorMax(hi);
  }
}

const Transform* Slider::TrackOf() const {
  if (RectTransform* h = handleRect.Get(); h && h->parent()) return h->parent();
  if (RectTransform* f = fillRect.Get(); f && f->parent()) return f->parent();
  return transform();
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (!IsInteractable()) return;
  Selectable::OnPointerDown(eventData);
  // Clears the offset of an earlier grab, which would otherwise shift a press on the track.
  handleOffset_ = Vector2(0);
  RectTransform* handle = handleRect.Get();
  Vector2 local;
  if (handle && handle->gameObject()->activeInHierarchy() && handle->ContainsScreenPoint(eventData.position) &&
      handle->ScreenPointToLocal(eventData.position, local)) {
    handleOffset_ = local - handle->rect().center();  // grabbed the handle: no jump
  } else {
    UpdateDrag(eventData);
  }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& eventData) {
  if (!IsInteractable()) return;
  UpdateDrag(eventData);
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  const Transform* track = TrackOf();
  Vector2 local;
  if (!RectTransform::ScreenToLocalOf(track, eventData.position, local)) return;
  const Rect r = RectTransform::LocalRectOf(track);
  const int a = axis();
  if (r.size()[a] <= 0) return;
  const float at = local[a] - handleOffset_[a];
  // On a track from -100 to 100, a position of 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
  float t = (at - r.min()[a]) / r.size()[a];
  if (reversed()) t = 1 - t;
  normalizedValue(std::clamp(t, 0.0f, 1.0f));
}

}  // namespace engine
