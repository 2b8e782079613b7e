#pragma once
// An on-screen stick: the knob follows the finger within `radius` of the
// base's centre and comes back to it on release. input() is the knob's
// offset as -1..1 on each axis (+y up), with a small dead zone.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Joystick : public Behaviour,
                 public IPointerDownHandler,
                 public IInitializePotentialDragHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
 public:
  Ref<Transform> knob;  // a child of the base; may be empty
  float radius = 110;   // canvas units
  float deadZone = 0.12f;

  Vector2 input() const { return input_; }
  bool held() const { return held_; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 protected:
  void OnDisable() override;

 private:
  void Follow(const PointerEventData& e);
  void Centre();

  bool held_ = false;
  int pointer_ = 0;
  Vector2 input_{0, 0};
};

}  // namespace engine
