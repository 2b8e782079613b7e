/*
 * Both handlers check the controller type on each event, record the drag in dragging_ and pass the
 * event on to the active chase camera, if there is one.
 */
#include "game/gameplay/DragArea.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/gameplay/GameManager.h"

namespace game {
namespace {
bool MobileControls() { return engine::VehicleSettings::Get().controllerType == engine::ControllerType::Mobile; }
}  // namespace

void DragArea::OnDrag(engine::PointerEventData& eventData) {
  if (!MobileControls()) return;
  dragging_ = true;
  // The stored 1 becomes 0 even when there is no run or hint to hide, so later drags skip this
  // block.
  if (kDrag.Get() == 1) {
    GameManager* run = GameManager::Instance();
    if (run && run->dragHand) run->dragHand->gameObject()->SetActive(false);
    kDrag.Set(0);
  }
  if (engine::ChaseCamera* camera = engine::ChaseCamera::Active()) camera->OnDrag(eventData);
}

void DragArea::OnEndDrag(engine::PointerEventData& eventData) {
  if (!MobileControls()) return;
  dragging_ = false;
  // The camera swings back behind the car some time after the drag ends.
  if (engine::ChaseCamera* camera = engine::ChaseCamera::Active()) camera->OnEndDrag(eventData);
}

}  // namespace game
