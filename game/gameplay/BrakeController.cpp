/*
 * Brakes by swapping the drag of the vehicle's rigid body. Start takes the vehicle from
 * GameManager and keeps its drag, a press overwrites that with breakPower, and a release writes
 * the kept value back, so Start has to run first.
 */
#include "game/gameplay/BrakeController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "game/framework/KTVibrationsManager.h"
#include "game/gameplay/GameManager.h"

namespace game {

void BrakeController::Start() {
  if (GameManager* run = GameManager::Instance()) vehicle = run->vehicle;
  if (auto* body = vehicle ? vehicle->GetComponent<engine::Rigidbody>() : nullptr) {
    // Read once here, so a repeated press cannot save breakPower as the original.
    originalDarg_ = body->drag();
  } else {
    engine::Debug::LogWarning("BrakeController: there is no player vehicle to brake");
  }
  if (engine::GameObject* carBody = engine::GameObject::FindWithTag("CarBody")) {
    carAnimator = engine::Ref<engine::Animator>(carBody->GetComponent<engine::Animator>());
  }
}

void BrakeController::BrakePressed() {
  if (auto* body = vehicle ? vehicle->GetComponent<engine::Rigidbody>() : nullptr) body->drag(breakPower);
  KTVibrationsManager::HeavyImpact();
  const auto* car = vehicle ? vehicle->GetComponent<engine::CarController>() : nullptr;
  // At 14 km/h the drag still rises but the animation stays out; at 15 it plays.
  if (car && car->speed() >= kSuspensionSpeed && carAnimator) carAnimator->SetTrigger("Suspension");
}

void BrakeController::BrakeReleased() {
  if (auto* body = vehicle ? vehicle->GetComponent<engine::Rigidbody>() : nullptr) body->drag(originalDarg_);
  KTVibrationsManager::SoftImpact();
}

}  // namespace game
