#pragma once
// An on-screen steering wheel: a finger on it turns it by going round its
// centre, up to maximumAngle either way; let go, it springs back to the
// middle. The object's rotation shows the turn.
#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class SteeringWheel : public Behaviour,
                      public IPointerDownHandler,
                      public IInitializePotentialDragHandler,
                      public IDragHandler,
                      public IPointerUpHandler {
 public:
  float maximumAngle = 200;  // degrees either way at full lock
  float releaseSpeed = 350;  // degrees per second back to the middle

  float angle() const { return angle_; }  // degrees, clockwise on the screen
  float input() const { return maximumAngle > 0 ? angle_ / maximumAngle : 0.0f; }
  bool held() const { return held_; }
  void Release();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  bool PointerAngle(const PointerEventData& e, float& degrees) const;
  void Show();

  bool held_ = false;
  int pointer_ = 0;
  float angle_ = 0;
  float lastPointerAngle_ = 0;
};

}  // namespace engine
