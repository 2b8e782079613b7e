#include "game/gameplay/camerarotate.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"

namespace game {

void camerarotate::Update() {
  if (engine::Input::GetKey(engine::KeyCode::Escape)) stop_ = !stop_;
  // The engine never locks or hides the pointer: it is already free and
  // visible, stopped or not.

  // One bound at a time: a pair authored the wrong way round still gives
  // a defined pitch.
  if (rotationY_ < minimumY) rotationY_ = minimumY;
  else if (rotationY_ > maximumY) rotationY_ = maximumY;

  engine::Transform* t = transform();
  t->localEulerAngles({-rotationY_, t->localEulerAngles().y, 0});
}

void camerarotate::dorecoil(float recoil) { rotationY_ += engine::Time::deltaTime() * recoil * 20; }

}  // namespace game
