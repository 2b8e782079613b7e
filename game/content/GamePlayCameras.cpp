#include "game/content/GamePlayCameras.h"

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
  out.particles = BuildWinningParticles(eye->transform());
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
