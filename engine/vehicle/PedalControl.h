#pragma once
// An on-screen pedal or hold button (gas, brake, handbrake, boost, the
// steer-left and steer-right buttons): pressed while a finger is on it, with
// an input that rises towards 1 while pressed and falls back once let go.
// Code may clear it, as if every finger had lifted.
#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class PedalControl : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  float sensitivity = 6;  // input gained per second while pressed
  float gravity = 8;      // input lost per second once let go

  bool pressed() const { return fingers_ > 0; }
  float input() const { return input_; }
  void Clear();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  int fingers_ = 0;
  float input_ = 0;
};

}  // namespace engine
