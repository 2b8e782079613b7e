/*
 * Reacts to what the vehicle touches and passes the outcome to GameManager, while Update runs the
 * police lights and siren. A speed booster starts a timed chain: BoostSpeed launches, StuntView
 * turns the camera rig, and SetNormalTime ends the stunt. The flags isStunt_, isLevelFailed_ and
 * reviving_ keep a repeated contact from starting the same event twice. The time scale is shared
 * by the whole game: a fail zone and the finish bring it to 0, SetNormalTime and Revive set it
 * back to 1.
 */
#include "game/gameplay/VehicleController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/vehicle/CarController.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/data/VehiclesManager.h"
#include "game/framework/ButtonFeedback.h"
#include "game/framework/KTVibrationsManager.h"
#include "game/gameplay/Booster.h"
#include "game/gameplay/FastMotionBlur.h"
#include "game/gameplay/GameManager.h"

namespace game {

using engine::Debug;
using engine::GameObject;
using engine::Time;

namespace {

// The nitro push of the boost button: the least forward speed a press
// leaves the vehicle with, world units per second.
constexpr float kBoostPush = 30;
// The drag a hurdle leaves the vehicle with, so it comes to rest quickly.
constexpr float kHurdleDrag = 7;
constexpr float kStuntViewDelay = 0.5f;
constexpr float kStuntViewLength = 1.0f;
constexpr float kSlowDownLength = 0.2f;

void SetBoostEffects(bool particle) {
  Booster* booster = Booster::instance();
  if (!booster) return;
  if (booster->boostParticle) booster->boostParticle->SetActive(particle);
}

}  // namespace

void VehicleController::Awake() {
  if (!instance_) instance_ = engine::Ref<VehicleController>(this);
  if (!policeAudioClips.empty() && policeAudioSource) {
    policeAudioSource->clip(RandomSirenClip());
    policeAudioSource->Play();
  }
}

std::shared_ptr<engine::AudioClip> VehicleController::RandomSirenClip() const {
  // The list must not be empty, which both callers check first. The index stays valid because
  // Range leaves out its upper bound: 3 clips give 0 to 2.
  const int index = engine::Random::Range(0, static_cast<int>(policeAudioClips.size()));
  return policeAudioClips[static_cast<size_t>(index)];
}

void VehicleController::OnTriggerEnter(engine::Collider& other) {
  GameManager* run = GameManager::Instance();
  if (other.CompareTag("Finish")) {
    if (run) run->LevelCompleted();
    FinishSlowDown();
    Debug::Log("Level Completed");
  } else if (other.CompareTag("SpeedBooster")) {
    // A booster touched during a stunt is ignored. isStunt_ stays set until SetNormalTime clears
    // it, so a second zone cannot start another chain of delayed calls over the first.
    if (!isStunt_) {
      BoostSpeed();
      isStunt_ = true;
    }
  } else if (other.CompareTag("Fail")) {
    if (run) run->LevelFailed();
    if (auto* car = GetComponent<engine::CarController>()) car->KillEngine();
    Time::timeScale(0);
  } else if (other.CompareTag("Nos")) {
    // Moves the run's currentPosition marker to the zone, heading included. The zone is then
    // switched off, with or without a run, so it is collected once.
    if (run && run->currentPosition) {
      run->currentPosition->transform()->SetPositionAndRotation(other.transform()->position(),
                                                                other.transform()->rotation());
    }
    other.gameObject()->SetActive(false);
  } else if (other.CompareTag("FreeTrigger")) {
    Revive();
  }
}

void VehicleController::FinishSlowDown() {
  // Bound to the vehicle, so it ends with the run's scene at the latest.
  engine::Tween::Value(gameObject(), 1.0f, 0.0f, kSlowDownLength).OnUpdate([](const float& value) {
    Time::timeScale(value);
    // Snaps the tail of the slowdown to a full stop: 0.08 becomes 0.
    if (Time::timeScale() < 0.1f) Time::timeScale(0);
  });
}

void VehicleController::OnCollisionEnter(const engine::Collision& collision) {
  // Only the first hurdle hit counts, and none after the win: a vehicle rolling on past the finish
  // may bump one without losing the run.
  if (!collision.gameObject || !collision.gameObject->CompareTag("Hurdle") || isLevelFailed_) return;
  GameManager* run = GameManager::Instance();
  if (run && run->isLevelComplete) return;
  KTVibrationsManager::Failure();
  if (auto* renderer = collision.gameObject->GetComponent<engine::MeshRenderer>()) {
    if (engine::Material* material = renderer->material()) material->color = engine::Color(1, 0, 0, 1);
  }
  isLevelFailed_ = true;
  if (run) run->LevelFailed();
  if (auto* body = GetComponent<engine::Rigidbody>()) body->drag(kHurdleDrag);
}

void VehicleController::BoostSpeed() {
  GameManager* run = GameManager::Instance();
  const float speed = run && run->currentLevel ? run->currentLevel->boostSpeed : 0.0f;
  // Replaces the velocity outright, so sideways and falling motion is dropped and the launch goes
  // straight along the vehicle's forward axis at the level's boostSpeed.
  if (auto* body = GetComponent<engine::Rigidbody>()) body->velocity(transform()->forward() * speed);
  Invoke([this] { StuntView(); }, kStuntViewDelay);
  isInStuntView = true;
  SetBoostEffects(true);
  if (Booster* booster = Booster::instance()) {
    if (auto* blur = booster->motionBlureCamera ? booster->motionBlureCamera->GetComponent<FastMotionBlur>() : nullptr) {
      blur->enabled(false);
    }
    if (engine::AudioSource* nitro = booster->audioSource()) nitro->Play();
  }
}

void VehicleController::StuntView() {
  RightView(true);
  // Last link of the chain: 0.5 s before the view turns plus 1 s of view end the stunt 1.5 s after
  // the launch.
  Invoke([this] { SetNormalTime(); }, kStuntViewLength);
}

void VehicleController::SetNormalTime() {
  isInStuntView = false;
  isStunt_ = false;
  RightView(false);
  Time::timeScale(1);
  SetBoostEffects(false);
  if (Booster* booster = Booster::instance()) {
    if (engine::AudioSource* nitro = booster->audioSource()) nitro->Stop();
  }
}

void VehicleController::RightView(bool value) {
  GameManager* run = GameManager::Instance();
  GameObject* rig = run ? run->pivotCamera.Get() : nullptr;
  if (auto* animator = rig ? rig->GetComponent<engine::Animator>() : nullptr) animator->SetBool("RightView", value);
}

void VehicleController::BoostParticleDisable() { SetBoostEffects(false); }

void VehicleController::OnPressBoost() {
  if (!isWheelHittedToGround) return;
  auto* body = GetComponent<engine::Rigidbody>();
  if (!body) return;
  // A push never takes speed away: a press at speed (or in a stunt's flight)
  // only lifts the forward part of the velocity to the push, the rest stays.
  const engine::Vector3 forward = transform()->forward();
  const engine::Vector3 velocity = body->velocity();
  // The dot product with the unit forward vector is the forward speed: at 12 the vehicle gains 18,
  // at -5 it gains 35, at 40 nothing.
  const float along = glm::dot(velocity, forward);
  if (along < kBoostPush) body->velocity(velocity + forward * (kBoostPush - along));
}

void VehicleController::SetVehicleEngineProperties() {
  auto* car = GetComponent<engine::CarController>();
  const VehiclesManager* vehicles = VehiclesManager::Instance();
  const VehicleRef selected = vehicles ? vehicles->currentSelectedVehicle() : nullptr;
  // With no controller or no selected vehicle, the current engine values stay as they are.
  if (!car || !selected) return;
  car->maxSpeed = selected->engineSpeed;
  car->engineTorque = selected->engineTorque;
}

void VehicleController::Revive() {
  // A second revive before the new run loads would complete the next level too.
  if (reviving_) return;
  AppDataManager* data = AppDataManager::Instance();
  LevelsManager* levels = LevelsManager::Instance();
  if (!data || !levels) {
    Debug::LogError("VehicleController: no AppDataManager or LevelsManager to revive with");
    return;
  }
  // Set only once both managers are known to exist, so an attempt that failed above can be made
  // again.
  reviving_ = true;
  data->currentGameMode = LevelType::EASY;
  // The next level is looked up after this one is completed, and selected before the gameplay
  // scene is asked for.
  levels->LevelCompleted();
  levels->currentSelectedLevel = levels->GetNextLevel(LevelType::EASY);
  engine::SceneManager::LoadScene(data->SCENE_GAMEPLAY);
  ButtonFeedback::Play();
  // A fail zone leaves the time scale at 0, which would otherwise carry over into the new run.
  Time::timeScale(1);
}

void VehicleController::SetLamps(bool red, bool blue) {
  for (const auto& lamp : RedLights) {
    if (lamp) lamp->enabled(red);
  }
  for (const auto& lamp : BlueLights) {
    if (lamp) lamp->enabled(blue);
  }
}

void VehicleController::Update() {
  engine::AudioSource* siren = policeAudioSource.Get();
  if (!activeLight) {
    // Runs once per switch-off, since the siren is muted from then on. The new clip is picked in
    // silence, for when the lights return.
    if (siren && !siren->mute()) {
      if (!policeAudioClips.empty()) siren->clip(RandomSirenClip());
      siren->mute(true);
    }
    SetLamps(false, false);
    return;
  }
  // The clamp makes the exact test for 0 below work. At time 20 a step lasts about 0.05 s;
  // overshoot is dropped, so a slow frame of 0.2 s still advances one step, not four.
  timer_ = std::max(0.0f, timer_ - Time::deltaTime() * time);
  if (timer_ == 0) {
    timer_ = 1;
    lightNum_ = lightNum_ >= 12 ? 1 : lightNum_ + 1;
  }
  if (siren) {
    siren->mute(false);
    if (!siren->isPlaying() && siren->gameObject()->activeInHierarchy() && siren->enabled()) siren->Play();
  }
  switch (lightNum_) {
    case 1:
    case 3: SetLamps(true, false); break;
    case 5:
    case 7: SetLamps(false, true); break;
    case 2:
    case 4:
    case 6:
    case 8: SetLamps(false, false); break;
    // Steps 9 to 12 keep the dark of step 8: two red flashes, two blue ones, then a pause before
    // the count wraps to 1.
    default: break;
  }
}

}  // namespace game
