#pragma once
// The switch of a MoveCamera's dragging, for controls bound in the scene.
// With `cm` left empty it takes the MoveCamera of the object named
// "Camera-4-Orbit" at the end of its first frame, and switches itself off
// when there is none.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

class MoveCamera;

class DragCamera : public engine::Behaviour {
 public:
  engine::Ref<MoveCamera> cm;

  // Without a MoveCamera to switch: one log line, nothing else.
  void EnableDrag(bool state);

 protected:
  void Start() override;

 private:
  engine::Routine FindCamera();
};

}  // namespace game
