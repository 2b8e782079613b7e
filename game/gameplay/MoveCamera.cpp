/*
 * Adds finger movement to one angle, x_, and writes it to the target as an absolute yaw, so
 * whatever rotation the target had is replaced as soon as dragging is allowed.
 */
#include "game/gameplay/MoveCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

namespace game {

void MoveCamera::Start() { StartCoroutine(SetUp()); }

engine::Routine MoveCamera::SetUp() {
  x_ = transform()->eulerAngles().y;
  if (auto* body = GetComponent<engine::Rigidbody>()) body->freezeRotation(true);
  co_await engine::WaitForSeconds(0.3);
  // Outside the garage this overwrites any turn dragged during the wait.
  if (!isGarage) x_ = newXValue;
  instance_ = engine::Ref<MoveCamera>(this);
}

void MoveCamera::Update() {
  engine::GameObject* turned = target.Get();
  if (!canDrag || !turned || !GetComponent<engine::Camera>()) return;

  const int touches = engine::Input::touchCount();
  if (touches == 1) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    // No frame time here: deltaPosition is already one frame's movement, so 10 pixels give 35
    // degrees at xSpeed 175.
    if (touch.phase == engine::TouchPhase::Moved) x_ += touch.deltaPosition.x * xSpeed * 0.02f;
  } else if (touches == 2) {
    x_ += engine::Input::GetAxis("Mouse X") * xSpeed * 0.005f;
  }
  turned->transform()->rotation(engine::EulerDegrees(0, -x_, 0));
}

}  // namespace game
