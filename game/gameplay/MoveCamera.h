#pragma once
// Drag-to-turn for a display or orbit rig: while canDrag is on, one finger
// dragged across the screen, or two fingers moving the pointer, turn
// `target` about the vertical axis. The accumulated turn `x` is in degrees
// and the target's rotation is always a pure yaw of -x, so a drag to the
// right turns it left (3.5 degrees per pixel at the default xSpeed).
//
// When it starts it takes its own yaw as the turn, freezes the rotation of
// its rigid body if it has one, and 0.3 s of game time later (outside the
// garage) puts the turn at newXValue and becomes `instance()`. DragCamera
// switches canDrag; it needs a Camera on the same object and a target.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}

namespace game {

class MoveCamera : public engine::Behaviour {
 public:
  static MoveCamera* instance() { return instance_.Get(); }

  engine::Ref<engine::GameObject> target;
  float xSpeed = 175;
  bool canDrag = false;
  bool isGarage = false;
  float newXValue = -15;

  float x() const { return x_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine SetUp();

  float x_ = 0;
  static inline engine::Ref<MoveCamera> instance_;
};

}  // namespace game
