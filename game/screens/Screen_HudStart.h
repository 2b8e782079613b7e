#pragma once
// The gameplay scene's first screen: the count-in before a run. It holds the
// run's clock, plays the cinematic camera's fly-by and counts 3, 2, 1 in
// real seconds (the fly-by's shots switched by the animator bools Anim2 and
// Anim1), then shows "Go", switches to the driving camera, lets the car's
// sounds go and opens the HUD, which starts the clock. The HUD is a
// full-screen screen, so opening it hides this one and ends the count-in.
#include "engine/core/Behaviour.h"
#include "engine/layout/LayoutBinding.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Screen_HudStart : public engine::Behaviour {
 public:
  // Switched on at "Go".
  engine::Ref<engine::GameObject> driveCamera;
  // The intro camera; its first child carries the fly-by's animator.
  engine::Ref<engine::GameObject> cinematicCamera;
  engine::Ref<engine::Text> text_Counter;

  // 1 s of game time after the set-up: the start sound, "3", the count-in.
  void SetCinemticCamera();
  // One step of the count-in; begins the next while the screen is shown.
  engine::Routine StarCounter();

  int counterNumber() const { return counterNumber_; }

  // What its layout file binds and fills.
  static void DeclareLayout(engine::LayoutBinding<Screen_HudStart>& layout);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  int counterNumber_ = 3;
};

}  // namespace game
