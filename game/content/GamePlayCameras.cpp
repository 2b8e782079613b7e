#include "game/content/GamePlayCameras.h"

#include <algorithm>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Material.h"
#include "game/content/GamePlayEnvironment.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/FastMotionBlur.h"
#include "game/gameplay/WinCelebration.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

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

// One firework shell: a sphere of bright stars bursting at `at` seconds,
// with a few white sparks that fall slower and linger.
void AddShell(Transform* root, int index, float at, const Vector3& place, const Color& colour) {
  GameObject* shell = GameObject::Create("Firework" + std::to_string(index + 1), root);
  shell->transform()->localPosition(place);
  const Color hot(std::min(1.0f, colour.r + 0.15f), std::min(1.0f, colour.g + 0.15f), std::min(1.0f, colour.b + 0.15f));
  auto setUp = [&](engine::ParticleSystem* fx) {
    fx->useUnscaledTime = true;
    fx->loop = false;
    fx->duration = at + 2.0f;
    fx->rateOverTime = 0;
    fx->shape.type = engine::ParticleSystem::ShapeType::Sphere;
    fx->simulationSpace = engine::ParticleSystem::SimulationSpace::World;
  };
  auto* stars = shell->AddComponent<engine::ParticleSystem>();
  setUp(stars);
  stars->bursts = {{at, 48}};
  stars->shape.radius = 0.2f;
  // Nearly one speed: the stars fly out as a shell, a ring on the screen
  // a third of its height across.
  stars->startSpeed = {4.6f, 5.4f};
  stars->startLifetime = {1.0f, 1.3f};
  stars->startSize = {1.7f, 2.3f};
  stars->startColor = {colour, hot};
  stars->gravityModifier = 0.25f;
  stars->sizeOverLifetime = engine::AnimationCurve<float>({{0, 1}, {0.7f, 0.85f}, {1, 0.45f}});
  stars->colorOverLifetime =
      engine::AnimationCurve<Color>({{0, Color(1, 1, 1, 1)}, {0.65f, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}});
  GameObject* glitter = GameObject::Create("Sparks", shell->transform());
  auto* sparks = glitter->AddComponent<engine::ParticleSystem>();
  setUp(sparks);
  sparks->bursts = {{at + 0.05f, 14}};
  sparks->shape.radius = 0.5f;
  sparks->startSpeed = {2.0f, 4.5f};
  sparks->startLifetime = {1.4f, 1.9f};
  sparks->startSize = {0.7f, 0.95f};
  sparks->startColor = {Color(1, 1, 0.85f), Color(1, 0.9f, 0.6f)};
  sparks->gravityModifier = 0.45f;
  sparks->colorOverLifetime = engine::AnimationCurve<Color>({{0, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}});
}

// Fireworks over the finish, in front of the driving view: four shells
// that fill the sky above the road at phone size, one on each beat of the
// fireworks sounds, while the camera pushes in. They run on real time,
// since the finish stops the world.
GameObject* BuildWinningParticles(engine::Camera* camera) {
  GameObject* root = GameObject::Create("WiningParticles", camera->transform());
  root->transform()->localPosition({0, 1, 18});
  // Saturated colours, which stand out against a pale sky; the shells keep
  // to the middle of the sky, clear of the HUD's corners.
  const Color colours[] = {{1, 0.72f, 0.05f}, {1, 0.12f, 0.25f}, {0.1f, 0.75f, 1}, {0.35f, 1, 0.15f}};
  const Vector3 places[] = {{-5, 2, 2}, {4.5f, 1.5f, 0}, {0.5f, 3.5f, 4}, {-1.5f, 0.5f, -2}};
  for (int i = 0; i < 4; ++i) AddShell(root->transform(), i, WinCelebration::kBursts[i], places[i], colours[i]);
  auto* celebration = root->AddComponent<WinCelebration>();
  celebration->camera = engine::Ref<engine::Camera>(camera);
  root->SetActive(false);
  return root;
}

}  // namespace

// A wide shot from ahead, a low pass along the side once "Anim2" is set, and
// a settle behind the car once "Anim1" is. It sits on the run's position
// marker, which the level run puts at the start.
GameObject* GamePlayCameras::BuildCinematicCamera(Transform* marker) {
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
  return rig;
}

GamePlayCameras GamePlayCameras::Build() {
  GamePlayCameras out;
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
  out.main->farClipPlane = GamePlayEnvironment::kHillDistance + 1500;
  auto* blur = eye->AddComponent<FastMotionBlur>();
  blur->motionBlurMaterial = std::make_shared<engine::Material>("FastMotionBlur", engine::ShaderKind::Unlit);
  // The blur's depth is a depth-buffer value: 1 - Distance of the way from
  // the near plane to the far one, which with a far plane this distant is a
  // point near / Distance ahead. 0.025 puts it 12 m out, beside the road,
  // where the streaks should be; a point a hand's width off the lens (0.9)
  // smeared the whole view at any speed.
  blur->Distance = out.main->nearClipPlane / 12.0f;
  out.particles = BuildWinningParticles(out.main);
  // The fly-by shows until the start screen's "Go" switches this on.
  drive->SetActive(false);

  // Off until FinishCameraActivate puts it at the course's finish view;
  // from there it keeps the vehicle in sight.
  GameObject* finish = GameObject::Create("FinishCamera");
  out.finish = finish->AddComponent<engine::Camera>();
  out.finish->depth = 2;
  out.finish->enabled(false);
  finish->AddComponent<CameraFollow>();
  return out;
}

}  // namespace game
