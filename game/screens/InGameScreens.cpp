/*
 * Stateless helpers that reach the run, its vehicle and the app data through their singletons at
 * call time, so a call made at any moment sees the current scene's objects. Screens leave by
 * building a step with SceneLoad and passing it to AfterInterstitial.
 */
#include "game/screens/InGameScreens.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "game/ads/KTAdsManager.h"
#include "game/data/AppDataManager.h"
#include "game/framework/KTSoundManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/VehicleController.h"

namespace game {

void InGameScreens::CarSounds(bool on) {
  const GameManager* run = GameManager::Instance();
  engine::GameObject* sounds = run ? run->carAudioSource() : nullptr;
  if (!sounds) return;
  const KTSoundManager* sound = KTSoundManager::Instance();
  // Switching on is subject to the sound setting, switching off is not. Without a sound manager
  // the setting counts as on.
  sounds->SetActive(on && (!sound || sound->IsSoundEnabled()));
}

void InGameScreens::SilenceSiren() {
  const VehicleController* vehicle = VehicleController::instance();
  if (engine::AudioSource* siren = vehicle ? vehicle->policeAudioSource.Get() : nullptr) {
    siren->gameObject()->SetActive(false);
  }
}

void InGameScreens::FreezeVehicle(bool frozen) {
  const GameManager* run = GameManager::Instance();
  engine::GameObject* car = run ? run->vehicle.Get() : nullptr;
  if (engine::Rigidbody* body = car ? car->GetComponent<engine::Rigidbody>() : nullptr) body->isKinematic(frozen);
}

bool InGameScreens::RunIsRunning() {
  const GameManager* run = GameManager::Instance();
  return run && !run->isPaused && !run->isLevelComplete;
}

std::string InGameScreens::MenuScene() {
  const AppDataManager* data = AppDataManager::Instance();
  return data ? data->SCENE_MAIN : std::string("MainMenu");
}

std::string InGameScreens::GameplayScene() {
  const AppDataManager* data = AppDataManager::Instance();
  return data ? data->SCENE_GAMEPLAY : std::string("GamePlay");
}

TapToContinueAction InGameScreens::SceneLoad(std::string scene) {
  // The name is moved into the closure, so the step owns its string and can run after the caller
  // has returned.
  return [scene = std::move(scene)] { engine::SceneManager::LoadScene(scene); };
}

void InGameScreens::AfterInterstitial(const TapToContinueAction& step) {
  if (KTAdsManager* ads = KTAdsManager::Instance()) {
    // From here the manager decides when the step runs; running it here as well would load the
    // scene twice.
    ads->ShowInterstitialAd(true, step);
  } else if (step) {
    step();
  }
}

}  // namespace game
