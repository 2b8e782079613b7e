#pragma once
// A headless level run on tiny content: the long-lived managers with short
// level ladders and two vehicle records, a flat test course (start marker,
// finish view, ground), a box car with everything the game's behaviours
// look for, and a "GamePlay" scene with the level run, the camera rig, the
// HUD's boost and brake buttons and plain Win and Revive panels (the Win
// panel records what it is handed). One fixed step per frame.
#include <memory>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/CarBlueprint.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/PedalControl.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/data/VehiclesManager.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTScreen.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/Booster.h"
#include "game/gameplay/BrakeController.h"
#include "game/gameplay/FastMotionBlur.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ILevelWinScreen.h"
#include "game/gameplay/ObjectRotator.h"
#include "game/gameplay/VehicleController.h"
#include "game/data/DataFixtures.h"

namespace runtest {

inline constexpr const char* kCourse = "test_run_course";
inline constexpr const char* kCar = "test_run_car";

// What the win screen was handed.
struct Shown {
  game::LevelRef level;
  float levelTime = 0;
  int coins = 0;
  int stars = 0;
};

class WinScreenProbe : public engine::Behaviour, public game::ILevelWinScreen {
 public:
  std::vector<Shown> shown;
  void Show(const game::LevelRef& level, float levelTime, int coinGained, int achievedStars) override {
    shown.push_back({level, levelTime, coinGained, achievedStars});
  }
};

// Start marker at the origin facing +Z, finish view behind and above it,
// and 400 m of flat ground 40 m wide.
inline engine::GameObject* BuildCourse() {
  using namespace engine;
  GameObject* root = GameObject::Create("TestCourse");
  GameObject* start = GameObject::Create("Start", root->transform());
  start->transform()->localPosition({0, 0, 0});
  GameObject* view = GameObject::Create("FinishView", root->transform());
  view->transform()->SetPositionAndRotation({0, 8, -12}, EulerDegrees(20, 0, 0));
  GameObject* ground = GameObject::Create("Ground", root->transform());
  ground->transform()->localPosition({0, -0.5f, 150});
  ground->AddComponent<BoxCollider>()->size({40, 1, 400});
  return root;
}

// The default car dressed as a vehicle template: tagged "Player", its body
// collider tagged "Vehicle", a "CarBody" with the suspension animator, the
// flames, a siren, two red and two blue lamps, four spinning wheels listed
// with the vehicle behaviour and a spare one listed fifth.
inline engine::GameObject* BuildCar() {
  using namespace engine;
  GameObject* car = CarBlueprint().Build();
  car->name("TestCar");
  car->tag("Player");
  car->transform()->Find("Body")->gameObject()->tag("Vehicle");

  auto suspension = std::make_shared<AnimatorController>("CarBody");
  suspension->AddTrigger("Suspension");
  suspension->AddState("Idle");
  GameObject* body = GameObject::Create("CarBodyModel", car->transform());
  body->tag("CarBody");
  body->AddComponent<Animator>(suspension);

  GameObject::Create("BoostParticle", car->transform());
  auto* vehicle = car->AddComponent<game::VehicleController>();
  GameObject* siren = GameObject::Create("Siren", car->transform());
  vehicle->policeAudioSource = Ref<AudioSource>(siren->AddComponent<AudioSource>());
  siren->GetComponent<AudioSource>()->playOnAwake = false;
  for (int i = 0; i < 4; ++i) {
    GameObject* lamp = GameObject::Create("Lamp" + std::to_string(i), car->transform());
    auto* light = lamp->AddComponent<Light>();
    (i < 2 ? vehicle->RedLights : vehicle->BlueLights).emplace_back(light);
  }
  for (const char* name : {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"}) {
    GameObject* wheel = car->transform()->Find(name)->gameObject();
    wheel->AddComponent<game::ObjectRotator>()->direction = {1, 0, 0};
    vehicle->wheels.emplace_back(wheel);
  }
  GameObject* spare = GameObject::Create("Spare", car->transform());
  spare->AddComponent<game::ObjectRotator>();
  vehicle->wheels.emplace_back(spare);
  return car;
}

inline void RegisterContent() {
  engine::Prefab::Register(engine::Prefab(kCourse, BuildCourse));
  engine::Prefab::Register(engine::Prefab(kCar, BuildCar));
}

class LevelRunTest : public GameWorldTest {
 protected:
  LevelRunTest() {
    world.headlessFrameTime(0.02);
    RegisterContent();
  }

  RecordingHaptics* haptics = RecordingHaptics::Install();
  game::AppDataManager* data = nullptr;
  game::LevelsManager* levels = nullptr;
  game::VehiclesManager* vehicles = nullptr;
  WinScreenProbe* winScreen = nullptr;
  engine::GameObject* revivePanel = nullptr;
  engine::GameObject* hudPanel = nullptr;
  engine::Animator* pivot = nullptr;
  engine::Image* gauge = nullptr;
  game::Booster* booster = nullptr;
  game::BrakeController* brake = nullptr;
  game::FastMotionBlur* blur = nullptr;
  game::Autopilot* autopilot = nullptr;
  engine::Camera* mainCamera = nullptr;
  game::GameManager* builtRun = nullptr;  // during a build, before its creation code ran
  int gamePlayLoads = 0;

  // The managers of the menu scene, with three Easy, five Hard and one Free
  // level on the test course, and two vehicle records of the test car (the
  // second selected unless told otherwise).
  void Managers(int selectedVehicle = 1) {
    using datatest::Spawn;
    data = Spawn<game::AppDataManager>("AppDataManager", [](game::AppDataManager&) {});
    levels = Spawn<game::LevelsManager>("LevelsManager", [](game::LevelsManager& m) {
      m.easyLevels = Ladder(game::LevelType::EASY, 3);
      m.hardLevels = Ladder(game::LevelType::HARD, 5);
      m.freeLevels = Ladder(game::LevelType::FREE, 1);
    });
    vehicles = Spawn<game::VehiclesManager>("VehiclesManager", [](game::VehiclesManager& m) {
      for (int i = 0; i < 2; ++i) {
        auto record = std::make_shared<game::Vehicle>();
        record->vehicleTemplate = kCar;
        record->vehicleName = "Test " + std::to_string(i);
        record->engineSpeed = 120.0f + 20.0f * static_cast<float>(i);
        record->engineTorque = 3000.0f + 500.0f * static_cast<float>(i);
        m.vehicleList.Add(std::move(record));
      }
    });
    vehicles->SetCurrentSelectedVehicle(vehicles->vehicleList[selectedVehicle].get());
  }

  static game::LevelsList Ladder(game::LevelType type, int count) {
    game::LevelsList list;
    for (int i = 0; i < count; ++i) {
      auto level = std::make_shared<game::Level>();
      level->type = type;
      level->starsTime = 27;
      level->boostSpeed = 20.0f + static_cast<float>(i);
      level->levelTemplate = kCourse;
      list.Add(std::move(level));
    }
    return list;
  }

  // Registers the test "GamePlay" scene and loads it with `level` selected;
  // after the first frame the run is set up.
  game::GameManager* Play(const game::LevelRef& level, bool buttons = true) {
    world.RegisterScene("GamePlay", [this, buttons] { BuildScene(buttons); });
    levels->currentSelectedLevel = level;
    world.LoadScene("GamePlay");
    world.FlushSceneLoad();
    Frames(1);
    return game::GameManager::Instance();
  }

  void BuildScene(bool buttons) {
    using namespace engine;
    BuildRun();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    hudPanel = Panel(canvas, "HUD", game::KTScreenName::Hud, true);
    BuildHud(hudPanel, buttons);
    GameObject* win = Panel(canvas, "Win", game::KTScreenName::Win, false);
    winScreen = win->AddComponent<WinScreenProbe>();
    revivePanel = Panel(canvas, "Revive", game::KTScreenName::Revive, false);
    GameObject::Create("GUIManager")->AddComponent<game::GUIManager>();
  }

  // The level run, its camera rig and the autopilot.
  void BuildRun() {
    using namespace engine;
    ++gamePlayLoads;
    GameObject* managerObject = GameObject::Create("GameManager");
    auto* run = managerObject->AddComponent<game::GameManager>();
    builtRun = run;

    GameObject* drive = GameObject::Create("DriveCamera");
    auto* chase = drive->AddComponent<ChaseCamera>();
    auto rig = std::make_shared<AnimatorController>("PivotCamera");
    rig->AddBool("RightView");
    rig->AddState("Behind");
    GameObject* pivotObject = GameObject::Create("PivotCamera", drive->transform());
    pivot = pivotObject->AddComponent<Animator>(rig);
    GameObject* eye = GameObject::Create("MainCamera", pivotObject->transform());
    mainCamera = eye->AddComponent<Camera>();
    blur = eye->AddComponent<game::FastMotionBlur>();
    blur->motionBlurMaterial = std::make_shared<Material>("FastMotionBlur");
    blur->Distance = 0.25f;
    GameObject* finish = GameObject::Create("FinishCamera");
    finish->AddComponent<Camera>()->enabled(false);
    GameObject* particles = GameObject::Create("WiningParticles");
    particles->SetActive(false);
    GameObject* marker = GameObject::Create("CurrentPosition");
    GameObject* environment = GameObject::Create("Environment");
    environment->SetActive(false);

    run->chaseCamera = Ref<ChaseCamera>(chase);
    run->finishCamera = Ref<Camera>(finish->GetComponent<Camera>());
    run->pivotCamera = Ref<GameObject>(pivotObject);
    run->winingParticles = Ref<GameObject>(particles);
    run->currentPosition = Ref<GameObject>(marker);
    run->environment = Ref<GameObject>(environment);
    autopilot = GameObject::Create("Autopilot")->AddComponent<game::Autopilot>();
  }

  // The HUD's drag hint and, with `buttons`, its nitro gauge, boost and brake.
  void BuildHud(engine::GameObject* hud, bool buttons) {
    using namespace engine;
    GameObject* hint = GameObject::Create("DragHand", hud->transform());
    builtRun->dragHand = Ref<Image>(hint->AddComponent<Image>());
    if (!buttons) return;
    GameObject* gaugeObject = GameObject::Create("NitroGauge", hud->transform());
    gauge = gaugeObject->AddComponent<Image>();
    gauge->type = Image::Type::Filled;
    GameObject* boost = GameObject::Create("Button_Boost", hud->transform());
    boost->AddComponent<Image>();
    boost->AddComponent<Button>();
    boost->AddComponent<AudioSource>()->playOnAwake = false;
    boost->AddComponent<PedalControl>();
    booster = boost->AddComponent<game::Booster>();
    booster->racer = Ref<GameObject>(boost);
    booster->fillNos = Ref<Image>(gauge);
    booster->motionBlureCamera = Ref<Camera>(mainCamera);
    GameObject* brakeButton = GameObject::Create("Button_Brake", hud->transform());
    brakeButton->AddComponent<Image>();
    brakeButton->AddComponent<Button>();
    brake = brakeButton->AddComponent<game::BrakeController>();
  }

  static engine::GameObject* Panel(engine::GameObject* canvas, const std::string& name, game::KTScreenName screen,
                                   bool first) {
    engine::GameObject* panel = engine::GameObject::Create(name, canvas->transform());
    auto* marker = panel->AddComponent<game::KTScreen>();
    marker->screenName = screen;
    marker->fullScreen = true;
    marker->firstScreen = first;
    return panel;
  }

  // Frames of 0.02 s (of real time; of game time too at time scale 1).
  void Wait(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }

  game::GameManager* run() const { return game::GameManager::Instance(); }
  engine::GameObject* car() const { return run() ? run()->vehicle.Get() : nullptr; }
  engine::CarController* carController() const { return car() ? car()->GetComponent<engine::CarController>() : nullptr; }
  engine::Rigidbody* body() const { return car() ? car()->GetComponent<engine::Rigidbody>() : nullptr; }
  game::VehicleController* vehicleController() const { return game::VehicleController::instance(); }
  game::KTScreenName Screen() const { return game::GUIManager::Instance()->CURRENTSCREENNAME(); }

  // A static box in the active scene: a trigger zone, or a solid obstacle.
  static engine::GameObject* Zone(const std::string& tag, engine::Vector3 position,
                                  engine::Vector3 size = {8, 4, 2}, bool trigger = true) {
    engine::GameObject* zone = engine::GameObject::Create(tag + "Zone");
    zone->tag(tag);
    zone->transform()->position(position);
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->size(size);
    box->isTrigger(trigger);
    return zone;
  }

  // The car on the move along its heading at `metresPerSecond`.
  void Launch(float metresPerSecond) {
    body()->velocity(car()->transform()->forward() * metresPerSecond);
  }

  int Count(engine::HapticPattern pattern) const {
    int n = 0;
    for (engine::HapticPattern p : haptics->played) n += p == pattern ? 1 : 0;
    return n;
  }
};

}  // namespace runtest
