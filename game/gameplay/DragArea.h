#pragma once
// The drag area over the driving view: with the on-screen (mobile) controls
// a drag turns the chase camera around the car, and the player's first drag
// ever retires the HUD's drag hint. With keyboard and pad only, drags do
// nothing here.
#include "engine/core/Behaviour.h"
#include "engine/store/StoredValue.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class DragArea : public engine::Behaviour, public engine::IDragHandler, public engine::IEndDragHandler {
 public:
  // 1 while the drag hint is still to be shown, 0 once the player has
  // dragged the view; the HUD creates it with 1.
  static constexpr engine::StoredValue<int> kDrag{"Drag", 0};

  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  bool dragging() const { return dragging_; }

 private:
  bool dragging_ = false;
};

}  // namespace game
