#include "game/content/GamePlayScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/Joystick.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/PedalControl.h"
#include "engine/vehicle/SteeringWheel.h"
#include "game/content/GameContent.h"
#include "game/content/SceneUi.h"
#include "game/content/course/Course.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTScreen.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/Booster.h"
#include "game/gameplay/BrakeController.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/DragArea.h"
#include "game/gameplay/FastMotionBlur.h"
#include "game/gameplay/GameManager.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// The far hills of the environment stand this far from the origin.
constexpr float kHillDistance = 3200;

// ---- cameras ------------------------------------------------------------------

// The rotation that looks from `from` at `to` (objects face +Z).
Quaternion Looking(const Vector3& from, const Vector3& to) {
  const engine::Matrix4 view = glm::lookAt(Vector3(0), -glm::normalize(to - from), Vector3(0, 1, 0));
  return glm::normalize(glm::inverse(glm::quat_cast(view)));
}

// To state `to` once the bool `parameter` reads `value`, blending over `seconds`.
engine::AnimatorController::Transition When(const std::string& to, const std::string& parameter, bool value,
                                            float seconds) {
  engine::AnimatorController::Transition t{to, {{parameter, value}}};
  t.duration = seconds;
  return t;
}

// One fly-by shot of the camera child "Camera": a smooth move between two
// points around the start, looking at the car.
std::shared_ptr<engine::AnimationClip> Shot(const std::string& name, Vector3 from, Vector3 to, float seconds) {
  using engine::CurveInterpolation;
  const Vector3 car(0, 1, 0);
  auto clip = std::make_shared<engine::AnimationClip>(name);
  clip->SetPosition("Camera", engine::AnimationCurve<Vector3>({{0, from}, {seconds, to}}, CurveInterpolation::Smooth));
  clip->SetRotation("Camera", engine::AnimationCurve<Quaternion>({{0, Looking(from, car)}, {seconds, Looking(to, car)}},
                                                                 CurveInterpolation::Smooth));
  return clip;
}

// The count-in's fly-by: a wide shot from ahead, a low pass along the side
// once "Anim2" is set, and a settle behind the car once "Anim1" is. It sits
// on the run's position marker, which the level run puts at the start.
GameObject* BuildCinematicCamera(Transform* marker) {
  auto flyBy = std::make_shared<engine::AnimatorController>("FlyBy");
  flyBy->AddBool("Anim2");
  flyBy->AddBool("Anim1");
  flyBy->AddState("Wide", Shot("Wide", {-16, 9, 24}, {14, 7, 20}, 1.2f));
  flyBy->AddState("Side", Shot("Side", {9, 1.4f, 9}, {8, 1.2f, -5}, 1.1f));
  flyBy->AddState("Behind", Shot("Behind", {0, 7, -18}, {0, 3, -8}, 1.1f));
  flyBy->AddTransition("Wide", When("Side", "Anim2", true, 0.35f));
  flyBy->AddTransition("Side", When("Behind", "Anim1", true, 0.35f));
  flyBy->AddTransition("Wide", When("Behind", "Anim1", true, 0.35f));

  GameObject* rig = GameObject::Create("CinematicCamera", marker);
  GameObject* animated = GameObject::Create("FlyBy", rig->transform());
  animated->AddComponent<engine::Animator>(flyBy);
  GameObject* eye = GameObject::Create("Camera", animated->transform());
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->depth = 1;
  camera->fieldOfView = 55;
  // The start screen switches it on for the count-in and off at "Go".
  rig->SetActive(false);
  return rig;
}

// The stunt's side view: the pivot swings the camera from behind the car to
// its right-hand side, looking across at it, while "RightView" is set.
std::shared_ptr<engine::AnimatorController> PivotController() {
  auto pivot = std::make_shared<engine::AnimatorController>("PivotCamera");
  pivot->AddBool("RightView");
  auto behind = std::make_shared<engine::AnimationClip>("Behind");
  behind->SetPosition("MainCamera", engine::AnimationCurve<Vector3>({{0, Vector3(0)}}));
  behind->SetRotation("MainCamera", engine::AnimationCurve<Quaternion>({{0, engine::IdentityRotation()}}));
  auto side = std::make_shared<engine::AnimationClip>("RightSide");
  side->SetPosition("MainCamera", engine::AnimationCurve<Vector3>({{0, Vector3(7, -0.6f, 6.5f)}}));
  side->SetRotation("MainCamera", engine::AnimationCurve<Quaternion>({{0, engine::EulerDegrees(4, -90, 0)}}));
  pivot->AddState("Behind", behind);
  pivot->AddState("RightSide", side);
  pivot->AddTransition("Behind", When("RightSide", "RightView", true, 0.3f));
  pivot->AddTransition("RightSide", When("Behind", "RightView", false, 0.3f));
  return pivot;
}

// Fireworks in front of the driving view; they run on real time, since the
// finish stops the world.
GameObject* BuildWinningParticles(Transform* camera) {
  GameObject* root = GameObject::Create("WiningParticles", camera);
  root->transform()->localPosition({0, 2.5f, 14});
  const Color colours[] = {{1, 0.8f, 0.2f}, {1, 0.3f, 0.25f}, {0.3f, 0.9f, 1}};
  const Vector3 places[] = {{-4, 1, 2}, {0, 2.5f, 0}, {4, 0.5f, 3}};
  for (int i = 0; i < 3; ++i) {
    GameObject* burst = GameObject::Create("Firework" + std::to_string(i + 1), root->transform());
    burst->transform()->localPosition(places[i]);
    auto* fx = burst->AddComponent<engine::ParticleSystem>();
    fx->useUnscaledTime = true;
    fx->duration = 1.1f + 0.2f * static_cast<float>(i);
    fx->rateOverTime = 0;
    fx->bursts = {{0.05f * static_cast<float>(i), 60}};
    fx->shape.type = engine::ParticleSystem::ShapeType::Sphere;
    fx->shape.radius = 0.3f;
    fx->startSpeed = {5, 9};
    fx->startLifetime = {0.8f, 1.3f};
    fx->startSize = {0.15f, 0.3f};
    fx->startColor = {colours[i], Color(1, 1, 1)};
    fx->gravityModifier = 0.35f;
    fx->simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    fx->sizeOverLifetime = engine::AnimationCurve<float>({{0, 1}, {1, 0.2f}});
    fx->colorOverLifetime = engine::AnimationCurve<Color>({{0, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}});
  }
  root->SetActive(false);
  return root;
}

struct Cameras {
  engine::ChaseCamera* chase = nullptr;
  GameObject* pivot = nullptr;
  engine::Camera* main = nullptr;
  GameObject* particles = nullptr;
  engine::Camera* finish = nullptr;
};

Cameras BuildCameras() {
  Cameras out;
  // The driving camera: the chase camera moves this object; the pivot below
  // it and the main camera below that are where the stunt's view swings.
  GameObject* drive = GameObject::Create("DriveCamera");
  out.chase = drive->AddComponent<engine::ChaseCamera>();
  out.pivot = GameObject::Create("PivotCamera", drive->transform());
  out.pivot->AddComponent<engine::Animator>(PivotController());
  GameObject* eye = GameObject::Create("MainCamera", out.pivot->transform());
  eye->tag("MainCamera");
  out.main = eye->AddComponent<engine::Camera>();
  out.main->fieldOfView = 62;
  out.main->farClipPlane = kHillDistance + 1500;
  auto* blur = eye->AddComponent<FastMotionBlur>();
  blur->motionBlurMaterial = std::make_shared<engine::Material>("FastMotionBlur", engine::ShaderKind::Unlit);
  blur->Distance = 0.9f;
  out.particles = BuildWinningParticles(eye->transform());

  // Off until FinishCameraActivate puts it at the course's finish view;
  // from there it keeps the vehicle in sight.
  GameObject* finish = GameObject::Create("FinishCamera");
  out.finish = finish->AddComponent<engine::Camera>();
  out.finish->depth = 2;
  out.finish->enabled(false);
  finish->AddComponent<CameraFollow>();
  return out;
}

// ---- canvas -----------------------------------------------------------------------

using Ui = SceneUi;

engine::Ref<engine::PedalControl> Pedal(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                                        Vector2 size, const std::string& text) {
  const Color colour(0.1f, 0.12f, 0.16f, 0.55f);
  GameObject* go = Ui::Element(name, parent, anchor, position, size, &colour);
  Ui::Label(go, text, 40);
  return engine::Ref<engine::PedalControl>(go->AddComponent<engine::PedalControl>());
}

// The driving HUD: the vehicle package's on-screen controls for every
// steering method, the boost button over its nitro gauge, the brake button,
// and the drag area behind them all with its hint.
void BuildHud(Transform* canvas, GameManager& run, const Cameras& cameras) {
  GameObject* hud = Ui::Panel(canvas, "HUD", KTScreenName::Hud, /*first=*/true);
  Transform* t = hud->transform();
  const Vector2 lowLeft(0, 0), lowRight(1, 0);

  GameObject* area = Ui::Stretched("DragArea", t, Color::clear);
  area->AddComponent<DragArea>();
  const Color hintColour(1, 1, 1, 0.35f);
  GameObject* hint = Ui::Element("DragHand", t, {0.5f, 0.5f}, {0, -300}, {460, 90}, &hintColour);
  hint->GetComponent<engine::Image>()->raycastTarget = false;
  Ui::Label(hint, "Drag to look around", 36);
  run.dragHand = engine::Ref<engine::Image>(hint->GetComponent<engine::Image>());

  auto* controls = hud->AddComponent<engine::MobileControls>();
  controls->leftButton = Pedal("Pedal_Left", t, lowLeft, {150, 150}, {200, 200}, "<");
  controls->rightButton = Pedal("Pedal_Right", t, lowLeft, {390, 150}, {200, 200}, ">");
  const Color wheelColour(0.1f, 0.12f, 0.16f, 0.5f);
  GameObject* wheel = Ui::Element("SteeringWheel", t, lowLeft, {300, 250}, {380, 380}, &wheelColour);
  Ui::Label(wheel, "O", 120);
  controls->steeringWheel = engine::Ref<engine::SteeringWheel>(wheel->AddComponent<engine::SteeringWheel>());
  GameObject* stick = Ui::Element("Joystick", t, lowLeft, {300, 250}, {300, 300}, &wheelColour);
  const Color knobColour(1, 1, 1, 0.6f);
  GameObject* knob = Ui::Element("Knob", stick->transform(), {0.5f, 0.5f}, {0, 0}, {110, 110}, &knobColour);
  knob->GetComponent<engine::Image>()->raycastTarget = false;
  auto* joystick = stick->AddComponent<engine::Joystick>();
  joystick->knob = engine::Ref<Transform>(knob->transform());
  controls->joystick = engine::Ref<engine::Joystick>(joystick);
  controls->gasPedal = Pedal("Pedal_Gas", t, lowRight, {-150, 170}, {190, 260}, "GAS");
  controls->brakePedal = Pedal("Pedal_Reverse", t, lowRight, {-370, 140}, {180, 200}, "REV");

  const Color gaugeBack(0.05f, 0.05f, 0.08f, 0.7f);
  const Color gaugeFill(0.2f, 0.75f, 1, 1);
  GameObject* gauge = Ui::Element("NitroGauge", t, lowRight, {-260, 690}, {420, 40}, &gaugeBack);
  GameObject* fill = Ui::Element("Fill", gauge->transform(), {0.5f, 0.5f}, {0, 0}, {410, 30}, &gaugeFill);
  auto* fillImage = fill->GetComponent<engine::Image>();
  fillImage->type = engine::Image::Type::Filled;
  fillImage->fillMethod = engine::Image::FillMethod::Horizontal;
  fillImage->raycastTarget = false;

  const Color boostColour(0.95f, 0.45f, 0.1f, 0.85f);
  GameObject* boost = Ui::Element("Button_Boost", t, lowRight, {-170, 500}, {230, 230}, &boostColour);
  Ui::Label(boost, "NITRO", 44);
  boost->AddComponent<engine::Button>();
  boost->AddComponent<engine::AudioSource>(engine::Resources::LoadAudioClip("sounds/nitro_whoosh"),
                                           /*playOnAwake=*/false, /*loop=*/false);
  // Its pedal is the one a boost's end lets go of.
  boost->AddComponent<engine::PedalControl>();
  auto* booster = boost->AddComponent<Booster>();
  booster->racer = engine::Ref<GameObject>(boost);
  booster->fillNos = engine::Ref<engine::Image>(fillImage);
  booster->motionBlureCamera = engine::Ref<engine::Camera>(cameras.main);

  const Color brakeColour(0.8f, 0.15f, 0.15f, 0.85f);
  GameObject* brakeButton = Ui::Element("Button_Brake", t, lowRight, {-420, 400}, {190, 190}, &brakeColour);
  Ui::Label(brakeButton, "BRAKE", 36);
  auto* brake = brakeButton->AddComponent<BrakeController>();
  auto* button = brakeButton->AddComponent<engine::Button>();
  button->onPointerDown.AddListener([brake] { brake->BrakePressed(); }, brake);
  button->onPointerUp.AddListener([brake] { brake->BrakeReleased(); }, brake);
}

// Stand-ins for the level end screens: their screen names, a title and a
// way on (back to the menu, the next level or another go), so a run can be
// won and failed; the screens themselves take their place.
void BuildEndPanels(Transform* canvas) {
  auto toMenu = [] { engine::SceneManager::LoadScene(GameContent::kFirstScene); };
  auto again = [](bool next) {
    LevelsManager* levels = LevelsManager::Instance();
    AppDataManager* data = AppDataManager::Instance();
    if (!levels || !data) return;
    const LevelType mode = data->currentGameMode;
    LevelRef level = levels->currentSelectedLevel;
    if (next && mode != LevelType::FREE) level = levels->GetNextLevel(mode);
    if (next && mode == LevelType::FREE) level = levels->GetRandomFreeLevel();
    GamePlayScene::Play(level, mode);
  };
  const struct {
    const char* name;
    KTScreenName screen;
    const char* title;
    Color colour;
    const char* onward;
    bool next;
  } panels[] = {{"Win", KTScreenName::Win, "LEVEL COMPLETE", Color(0.05f, 0.25f, 0.1f, 0.8f), "NEXT", true},
                {"Revive", KTScreenName::Revive, "CRASHED", Color(0.3f, 0.05f, 0.05f, 0.8f), "RETRY", false}};
  const Color buttonColour(0.1f, 0.12f, 0.16f, 0.9f);
  for (const auto& p : panels) {
    GameObject* panel = Ui::Panel(canvas, p.name, p.screen, false);
    GameObject* back = Ui::Stretched("Background", panel->transform(), p.colour);
    Ui::Label(back, p.title, 110);
    Ui::LabelledButton("Button_Menu", back->transform(), {0.5f, 0.5f}, {-230, -250}, {380, 130}, buttonColour,
                       "MENU", toMenu);
    const bool next = p.next;
    Ui::LabelledButton(std::string("Button_") + p.onward, back->transform(), {0.5f, 0.5f}, {230, -250},
                       {380, 130}, buttonColour, p.onward, [again, next] { again(next); });
  }
}

// ---- world --------------------------------------------------------------------------

// Far hills all round, beyond every course's ground: drawn before the world
// and never culled by distance, so the horizon is never bare.
GameObject* BuildEnvironment() {
  GameObject* environment = GameObject::Create("Environment");
  engine::MeshBuilder hills;
  engine::RandomSource shapes(7);
  constexpr int kHills = 36;
  for (int i = 0; i < kHills; ++i) {
    const float around = 6.2831853f * (static_cast<float>(i) + shapes.Range(-0.3f, 0.3f)) / kHills;
    const float radius = shapes.Range(420.0f, 700.0f);
    const float height = shapes.Range(140.0f, 320.0f);
    const float distance = kHillDistance + shapes.Range(-250.0f, 250.0f);
    hills.vertexColor = Color::Lerp(Color(0.42f, 0.5f, 0.58f), Color(0.55f, 0.62f, 0.68f), shapes.Value());
    engine::Matrix4 place = glm::translate(engine::Matrix4(1.0f), Vector3(std::sin(around) * distance, -30,
                                                                         std::cos(around) * distance));
    place = glm::scale(place, Vector3(radius, height, radius));
    hills.AddSphere(1, 12, 6, place);
  }
  GameObject* ring = GameObject::Create("FarHills", environment->transform());
  ring->AddComponent<engine::MeshFilter>(hills.Build("FarHills"));
  auto look = std::make_shared<engine::Material>("FarHills", engine::ShaderKind::Unlit);
  look->renderQueue(engine::RenderQueue::Background + 100);
  auto* renderer = ring->AddComponent<engine::MeshRenderer>(look);
  renderer->castShadows = false;
  renderer->receiveShadows = false;
  // The level run switches it on once the course is there.
  environment->SetActive(false);
  return environment;
}

}  // namespace

void GamePlayScene::Build() {
  // First, so its set-up has built the course and the vehicle before the
  // HUD's buttons look for them.
  auto* run = GameObject::Create("GameManager")->AddComponent<GameManager>();
  // Before the vehicle, so its input reaches the car in the same step.
  auto* autopilot = GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  autopilot->courseLine = [] {
    std::vector<Autopilot::Waypoint> line;
    GameManager* current = GameManager::Instance();
    GameObject* course = current ? current->currentLevelObject() : nullptr;
    if (const Course* built = course ? course->GetComponent<Course>() : nullptr) {
      for (const Course::Waypoint& w : built->WorldWaypoints()) line.push_back({w.position, w.speed});
    }
    return line;
  };

  GameObject* marker = GameObject::Create("CurrentPosition");
  BuildCinematicCamera(marker->transform());
  const Cameras cameras = BuildCameras();
  run->chaseCamera = engine::Ref<engine::ChaseCamera>(cameras.chase);
  run->pivotCamera = engine::Ref<GameObject>(cameras.pivot);
  run->winingParticles = engine::Ref<GameObject>(cameras.particles);
  run->finishCamera = engine::Ref<engine::Camera>(cameras.finish);
  run->currentPosition = engine::Ref<GameObject>(marker);
  run->environment = engine::Ref<GameObject>(BuildEnvironment());

  GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
  canvas->AddComponent<engine::Canvas>();
  BuildHud(canvas->transform(), *run, cameras);
  BuildEndPanels(canvas->transform());
  GameObject::Create("GUIManager")->AddComponent<GUIManager>();
}

bool GamePlayScene::Play(const LevelRef& level, LevelType mode) {
  LevelsManager* levels = LevelsManager::Instance();
  AppDataManager* data = AppDataManager::Instance();
  if (!levels || !data || !level) {
    engine::Debug::LogError(std::string("Play: ") + (!level ? "no level to play" : "the menu's managers are missing") +
                            "; staying here");
    return false;
  }
  levels->currentSelectedLevel = level;
  data->currentGameMode = mode;
  engine::Debug::Log("Playing '" + level->levelTemplate + "'");
  engine::SceneManager::LoadScene(kName);
  return true;
}

}  // namespace game
