/*
 * Sets up a level run, keeps its clock and carries it to a win or a failure. Start picks the level
 * and vehicle, builds the course and then the car on it, and launches the clock routine.
 * LevelCompleted and LevelFailed only set flags and start delayed routines, which open the Win or
 * Revive screen later. The flags isLevelComplete and isPaused are shared by those paths: either
 * one stops the clock, and the first also blocks further results. A missing manager, template or
 * marker is logged and the rest of the run goes on, so vehicle and the course may stay empty.
 */
#include "game/gameplay/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarSounds.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/data/VehiclesManager.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTSoundManager.h"
#include "game/framework/KTVibrationsManager.h"
#include "game/gameplay/ILevelWinScreen.h"
#include "game/gameplay/ObjectRotator.h"
#include "game/gameplay/VehicleController.h"

namespace game {

using engine::Debug;
using engine::GameObject;
using engine::Time;
using engine::WaitForSecondsRealtime;

namespace {

// The wheels whose spinners the run switches off: the car controller turns
// the wheel models itself.
constexpr int kHandledWheels = 4;

void PlaySound(SoundType type) {
  if (KTSoundManager* sound = KTSoundManager::Instance()) sound->Play(type);
}

void SetMode(engine::MobileControllerMode mode) { engine::VehicleSettings::Get().mobileController = mode; }

}  // namespace

// Time scale and listener pause are global state, not part of this run, so whatever an earlier
// scene left there is reset before Start.
void GameManager::Awake() {
  engine::ClaimSingleInstance(instance_, this);
  Time::timeScale(1);
  engine::AudioListener::pause(false);
}

void GameManager::Start() {
  Time::timeScale(1);
  StartCoroutine(EnableTimeScale());
  if (environment) environment->SetActive(true);
  if (LevelsManager* levels = LevelsManager::Instance()) {
    currentLevel = levels->currentSelectedLevel;
  } else {
    Debug::LogError("GameManager: there is no LevelsManager; the run has no level");
  }
  if (VehiclesManager* vehicles = VehiclesManager::Instance()) {
    currentVehicle_ = vehicles->GetCurrentSelectedVehicle();
  } else {
    Debug::LogError("GameManager: there is no VehiclesManager; the run has no vehicle");
  }
  // The course has to be built first, because BuildVehicle takes the start pose from the course
  // object's first child.
  if (currentLevel) BuildCourse();
  if (currentVehicle_) BuildVehicle();
  if (AppDataManager* data = AppDataManager::Instance()) VehicleControls(data->CURRENT_CONTROLS());
  StartCoroutine(Timer());
}

void GameManager::BuildCourse() {
  const engine::Prefab* course = engine::Prefab::Find(currentLevel->levelTemplate);
  if (!course) {
    Debug::LogError("GameManager: no course named '" + currentLevel->levelTemplate + "'; the run has no course");
    return;
  }
  currentLevelObject_ = engine::Ref<GameObject>(engine::Instantiate(*course));
}

// Every early return leaves vehicle empty, which is why the later methods test it before use. The
// message names the earliest cause: no level, then no course, then a course without a marker.
void GameManager::BuildVehicle() {
  const std::string& name = currentVehicle_->vehicleTemplate;
  // The start pose is the course's first child; the course stands at its
  // template's own pose, so the built one's markers are the template's.
  GameObject* course = currentLevelObject_.Get();
  if (!course || course->transform()->childCount() < 1) {
    Debug::LogError("GameManager: vehicle '" + name + "' not placed: " +
                    (!currentLevel ? std::string("no level is selected")
                     : course      ? "course '" + currentLevel->levelTemplate + "' has no start marker"
                                   : "there is no course '" + currentLevel->levelTemplate + "'"));
    return;
  }
  const engine::Prefab* vehiclePrefab = currentVehicle_->FindTemplate();
  if (!vehiclePrefab) {
    Debug::LogError("GameManager: no vehicle template named '" + name + "'; the run has no vehicle");
    return;
  }
  const engine::Transform* start = course->transform()->GetChild(0);
  const engine::Vector3 p = start->position();
  // The car appears 0.3 units above the marker but keeps the marker's rotation.
  vehicle = engine::Ref<GameObject>(
      engine::Instantiate(*vehiclePrefab, engine::Vector3(p.x, p.y + 0.3f, p.z), start->rotation()));
  GameObject* car = vehicle.Get();
  if (!car) return;
  // 1.3 is the fallback size when there is no AppDataManager; the car grows or shrinks to the
  // chosen size over half a second.
  const float size = AppDataManager::Instance() ? AppDataManager::Instance()->vehicleSize : 1.3f;
  engine::Tween::Scale(car, size, 0.5f);
  if (currentPosition) currentPosition->transform()->SetPositionAndRotation(car->transform()->position(),
                                                                            car->transform()->rotation());
  // This has to be found before PoliceVehicleLightSetting runs at the end, since that call
  // switches the holder on or off.
  if (engine::Transform* sounds = car->transform()->Find(engine::CarSounds::kHolderName)) {
    carAudioSource_ = engine::Ref<GameObject>(sounds->gameObject());
  }
  if (VehicleController* controller = car->GetComponent<VehicleController>()) {
    // Taking the smaller number keeps the loop inside the wheel list: a car listing 3 wheels gets
    // a warning and has 3 handled, one listing 6 has only its first 4 handled.
    const int count = std::min(kHandledWheels, static_cast<int>(controller->wheels.size()));
    if (count < kHandledWheels) {
      Debug::LogWarning("GameManager: vehicle '" + name + "' lists " + std::to_string(count) + " wheels, not " +
                        std::to_string(kHandledWheels));
    }
    for (int i = 0; i < count; ++i) {
      GameObject* wheel = controller->wheels[static_cast<size_t>(i)].Get();
      if (ObjectRotator* rotator = wheel ? wheel->GetComponent<ObjectRotator>() : nullptr) rotator->enabled(false);
    }
  } else {
    Debug::LogWarning("GameManager: vehicle '" + name + "' has no VehicleController");
  }
  PoliceVehicleLightSetting();
}

// Sets the scale at about 0.1, 0.2, 0.3 and 0.4 s of real time, so any other scale set during that
// opening stretch is overwritten.
engine::Routine GameManager::EnableTimeScale() {
  // A finish slow-down still under way gets four chances to run out.
  for (int i = 0; i < 4; ++i) {
    co_await WaitForSecondsRealtime(0.1);
    Time::timeScale(1);
  }
}

// Adds before it waits, so a second is counted as it begins. The loop keeps running through a
// pause and merely skips the addition, so ResumeGame needs no restart; a second Timer routine
// would make the clock run double.
engine::Routine GameManager::Timer() {
  for (;;) {
    if (!isPaused && !isLevelComplete) timer += 1;
    co_await WaitForSecondsRealtime(1);
  }
}

void GameManager::VehicleControls(VehicleControlType currentControl) {
  switch (currentControl) {
    case VehicleControlType::BUTTONS: SetMode(engine::MobileControllerMode::TouchScreen); break;
    case VehicleControlType::STEERING: SetMode(engine::MobileControllerMode::SteeringWheel); break;
    case VehicleControlType::TILT: SetMode(engine::MobileControllerMode::Tilt); break;
    default: break;
  }
}

// Reaches the joystick mode too, for which VehicleControls has no case.
void GameManager::SetMobileController(int index) {
  switch (index) {
    case 0: SetMode(engine::MobileControllerMode::TouchScreen); break;
    case 1: SetMode(engine::MobileControllerMode::Tilt); break;
    case 2: SetMode(engine::MobileControllerMode::SteeringWheel); break;
    case 3: SetMode(engine::MobileControllerMode::Joystick); break;
    default: break;
  }
}

// Reads vehicle and carAudioSource_, so it has an effect only once BuildVehicle has set them. A
// missing sound manager counts as sound switched off.
void GameManager::PoliceVehicleLightSetting() {
  VehicleController* controller = vehicle ? vehicle->GetComponent<VehicleController>() : nullptr;
  engine::AudioSource* siren = controller ? controller->policeAudioSource.Get() : nullptr;
  const KTSoundManager* sound = KTSoundManager::Instance();
  if (sound && sound->IsSoundEnabled()) {
    if (carAudioSource_) carAudioSource_->SetActive(true);
    if (siren) siren->enabled(true);
  } else {
    if (carAudioSource_) carAudioSource_->SetActive(false);
    if (siren) siren->enabled(false);
    Debug::Log("Car Audio Source= " + (carAudioSource_ ? carAudioSource_->name() : std::string()));
  }
  // The siren's object goes off in both branches; the enabled flag set above matters only once
  // that object is switched on again.
  if (siren) siren->gameObject()->SetActive(false);
}

void GameManager::FinishCameraActivate() {
  GameObject* course = currentLevelObject_.Get();
  // Child 1 of the course is the finish view, next to the start marker at child 0, so both
  // children must exist and keep their order.
  if (finishCamera && course && course->transform()->childCount() >= 2) {
    const engine::Transform* view = course->transform()->GetChild(1);
    finishCamera->transform()->SetPositionAndRotation(view->position(), view->rotation());
    // The scene keeps it switched off until now, so it costs nothing while driving.
    finishCamera->enabled(true);
  } else {
    Debug::LogWarning("GameManager: no finish view to put the finish camera at");
  }
  if (chaseCamera) chaseCamera->gameObject()->SetActive(false);
}

std::string GameManager::FormatToTimeString(float timer) {
  // Rounded to the millisecond, then cut to whole seconds. Not-a-number
  // reads as none; beyond what a duration holds, as the longest one.
  const double seconds = std::isfinite(timer) ? std::clamp(static_cast<double>(timer), -9.2e15, 9.2e15) : 0.0;
  // The clamp to 9.2e15 s keeps the product at 9.2e18 ms, just inside a 64-bit integer. Rounding
  // comes first, so 59.9996 s becomes 60000 ms and reads "00:01:00", not "00:00:59".
  const long long ms = std::llround(seconds * 1000.0);
  const long long totalSeconds = ms / 1000;
  const long long hours = (totalSeconds / 3600) % 24;
  const long long minutes = (totalSeconds / 60) % 60;
  const long long secs = totalSeconds % 60;
  // Two digits at least; a negative duration carries the sign on each part ("-05").
  auto part = [](long long value) {
    char text[24];
    std::snprintf(text, sizeof text, value < 0 ? "-%02lld" : "%02lld", std::llabs(value));
    return std::string(text);
  };
  return part(hours) + ":" + part(minutes) + ":" + part(secs);
}

// Compares starsTime with 90 % and then 75 % of the clock, each cut to a whole number. With
// starsTime 60, a run of 67 s gives 60 and earns 3 stars, 81 s gives 72 and then 60 and earns 2,
// and 82 s gives 61 at the second test and earns 1.
int GameManager::AchievedStars() {
  const float starsTime = currentLevel ? currentLevel->starsTime : 0.0f;
  const auto a = static_cast<int32_t>((timer * 90.0f) / 100.0f);
  if (starsTime >= static_cast<float>(a)) {
    earnStars_ = 3;
  } else {
    const auto b = static_cast<int32_t>((timer * 75.0f) / 100.0f);
    earnStars_ = starsTime >= static_cast<float>(b) ? 2 : 1;
  }
  return earnStars_;
}

int GameManager::EarnCoins() {
  const Level* level = currentLevel.get();
  const LevelsManager* levels = LevelsManager::Instance();
  const int index = level && levels ? levels->GetLevelIndex(level) : 0;
  const bool easy = level && level->type == LevelType::EASY;
  const int perPosition = easy ? 50 : 150;
  const int draw = engine::Random::Range(10, easy ? 30 : 50);
  // The draw is multiplied by the stars, and the level's place adds a fixed part. An easy level at
  // index 2 with a draw of 20 and 3 stars pays 20 * 3 + 3 * 50 = 210. Without a level the index is
  // 0 and the higher, non-easy rates apply.
  earnCoins_ = draw * AchievedStars() + (index + 1) * perPosition;
  return earnCoins_;
}

void GameManager::LevelCompleted() {
  if (isLevelComplete) return;
  // Set before anything else starts, so a second finish trigger cannot open the screen twice; it
  // also freezes the clock at the winning time.
  isLevelComplete = true;
  StartCoroutine(OpenLevelWinScreen());
  StartCoroutine(WinFire());
  if (winingParticles) winingParticles->SetActive(true);
  PlaySound(SoundType::Win);
  if (carAudioSource_) carAudioSource_->SetActive(false);
}

// The waits add up, so the sounds come at about 0.2, 0.5, 1.0 and 1.2 s, all before the Win screen
// opens at 2.5 s.
engine::Routine GameManager::WinFire() {
  for (double wait : {0.2, 0.3, 0.5, 0.2}) {
    co_await WaitForSecondsRealtime(wait);
    PlaySound(SoundType::WinFire);
  }
}

engine::Routine GameManager::OpenLevelWinScreen() {
  co_await WaitForSecondsRealtime(2.5);
  Time::timeScale(1);
  GUIManager* gui = GUIManager::Instance();
  if (!gui) {
    Debug::LogError("GameManager: there is no GUIManager to open the Win screen with");
  } else {
    gui->OpenScreenExplicitly(KTScreenName::Win);
    // Read after the Win screen has been opened, so that the current panel is the one to receive
    // the results.
    GameObject* panel = gui->CURRENTPANEL();
    if (ILevelWinScreen* screen = panel ? panel->GetComponent<ILevelWinScreen>() : nullptr) {
      // The coins are drawn before the stars are rated, as the screen expects.
      const int coins = EarnCoins();
      // EarnCoins has already rated the stars for its own sum; the clock is stopped by now, so
      // this second rating agrees with it. The coins are kept in a local because another call
      // would draw a new amount.
      const int stars = AchievedStars();
      screen->Show(currentLevel, timer, coins, stars);
    } else {
      Debug::LogWarning(std::string("GameManager: the ") + (panel ? "screen \"" + panel->name() + "\"" : "Win screen") +
                        " has no win-screen behaviour; the run's results are not shown");
    }
  }
  // From here on the steps run even when no screen could be opened, so the level is still reported
  // as completed and the engine is still stopped.
  if (LevelsManager* levels = LevelsManager::Instance()) levels->LevelCompleted();
  KTVibrationsManager::Success();
  if (engine::CarController* car = vehicle ? vehicle->GetComponent<engine::CarController>() : nullptr) {
    car->KillEngine();
  }
}

void GameManager::LevelFailed() {
  if (isLevelComplete) return;
  StartCoroutine(FailDelay());
  // Stops the clock during the 1.5 s before the Revive screen. ReviveGame does not clear this flag
  // itself; ResumeGame does.
  isPaused = true;
}

engine::Routine GameManager::FailDelay() {
  co_await WaitForSecondsRealtime(1.5);
  if (GUIManager* gui = GUIManager::Instance()) {
    gui->OpenScreenExplicitly(KTScreenName::Revive);
  } else {
    Debug::LogError("GameManager: there is no GUIManager to open the Revive screen with");
  }
  KTVibrationsManager::Failure();
}

// Goes through VehicleController's own instance rather than the vehicle field, so it does not
// depend on BuildVehicle having filled that field.
void GameManager::ReviveGame() {
  if (VehicleController* controller = VehicleController::instance()) {
    controller->Revive();
  } else {
    Debug::LogWarning("GameManager: there is no player vehicle to revive");
  }
}

}  // namespace game
