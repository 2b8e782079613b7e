/*
 * Assembles a complete car object from a VehicleTemplateStyle. Build lets a CarBlueprint make the
 * physical car with its wheels, tunes the CarController found on it, then hangs the visible parts
 * from VehicleBodyMesh, the sound holder, the exhaust flames and, for police styles, the light bar
 * and siren on it. The VehicleController is added before the wheels and the police kit, because
 * both are registered in its fields. Materials and the body's animator controller are created once
 * and shared by the cars built here.
 */
#include "game/content/vehicles/VehicleTemplateBuilder.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/CarBlueprint.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarSounds.h"
#include "game/content/vehicles/VehicleBodyMesh.h"
#include "game/gameplay/ObjectRotator.h"
#include "game/gameplay/VehicleController.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Created on the first call and shared from then on, so changing it changes the cars already built
// too. One material can serve all styles because the colours are in the vertices of the meshes.
std::shared_ptr<engine::Material> Paint() {
  static const auto m = std::make_shared<engine::Material>("Vehicle Paint", engine::ShaderKind::Lit);
  return m;
}

// Unlit, so lamps drawn with it keep their full colour in shadow and at night.
std::shared_ptr<engine::Material> Glow() {
  static const auto m = std::make_shared<engine::Material>("Vehicle Glow", engine::ShaderKind::Unlit);
  return m;
}

// Idle, and a short dip and rebound of the body whenever "Suspension" fires.
std::shared_ptr<const engine::AnimatorController> Suspension() {
  // The lambda runs once, on the first call; later cars get the same controller, which is const
  // because they share it.
  static const auto controller = [] {
    auto clip = std::make_shared<engine::AnimationClip>("Suspension");
    // Down 0.08 at 0.12 s, up 0.03 at 0.3 s and back at 0.45 s, with the tilt below keyed to the
    // same times. Both curves begin and end at rest, which is where Build leaves CarBody, so a
    // bounce doesn't shift it for good.
    clip->SetPosition("", engine::AnimationCurve<Vector3>(
                              {{0, Vector3(0)}, {0.12f, Vector3(0, -0.08f, 0)}, {0.3f, Vector3(0, 0.03f, 0)}, {0.45f, Vector3(0)}}));
    clip->SetRotation("", engine::AnimationCurve<engine::Quaternion>({{0, engine::IdentityRotation()},
                                                                      {0.12f, engine::EulerDegrees(3, 0, 0)},
                                                                      {0.3f, engine::EulerDegrees(-1, 0, 0)},
                                                                      {0.45f, engine::IdentityRotation()}}));
    auto c = std::make_shared<engine::AnimatorController>("Car body");
    c->AddTrigger("Suspension");
    c->AddState("Idle");
    c->AddState("Bounce", clip);
    engine::AnimatorController::Transition bounce;
    bounce.to = "Bounce";
    bounce.conditions = {{"Suspension", true}};
    bounce.duration = 0.05f;
    // Lets a second hit during a bounce start it over instead of being held back until the first
    // has ended.
    bounce.canTransitionToSelf = true;
    c->AddAnyStateTransition(bounce);
    engine::AnimatorController::Transition settle;
    settle.to = "Idle";
    settle.hasExitTime = true;
    // Exit time is a fraction of the clip: 1 waits for the whole bounce before going back to Idle.
    settle.exitTime = 1;
    settle.duration = 0.05f;
    c->AddTransition("Bounce", settle);
    return c;
  }();
  return controller;
}

void Draw(GameObject* go, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
  go->AddComponent<engine::MeshFilter>(std::move(mesh));
  go->AddComponent<engine::MeshRenderer>(std::move(material));
}

// Two exhaust flames pointing back from the tail.
GameObject* Flames(const VehicleTemplateStyle& s, GameObject* car) {
  GameObject* holder = GameObject::Create("BoostParticle", car->transform());
  // The buggy's flames take the height of the chrome pipes in its body mesh, 1.05, and share their
  // x of 0.3 either side; the other shapes burn just above the chassis floor.
  const float y = s.shape == VehicleShape::Buggy ? 1.05f : s.rideHeight + 0.15f;
  const float z = -s.length * 0.5f - 0.15f;
  for (const float x : {-0.3f, 0.3f}) {
    GameObject* flame = GameObject::Create("Flame", holder->transform());
    flame->transform()->localPosition({x, y, z});
    flame->transform()->localEulerAngles({0, 180, 0});
    auto* p = flame->AddComponent<engine::ParticleSystem>();
    p->startLifetime = {0.18f, 0.3f};
    p->startSpeed = {6, 9};
    p->startSize = {0.35f, 0.55f};
    p->startColor = engine::ParticleSystem::ColorRange(Color(1.0f, 0.85f, 0.3f, 1), Color(0.4f, 0.6f, 1.0f, 1));
    // At 90 a second, living 0.3 s at most, about 27 particles are alive at once, well under the
    // cap of 60. A longer life or higher rate needs the cap checked again.
    p->rateOverTime = 90;
    p->maxParticles = 60;
    p->shape.type = engine::ParticleSystem::ShapeType::Cone;
    p->shape.radius = 0.08f;
    p->shape.angle = 8;
    p->sizeOverLifetime = engine::AnimationCurve<float>::Line(0, 1, 1, 0.2f);
    p->colorOverLifetime = engine::AnimationCurve<Color>::Line(0, Color::white, 1, Color(1.0f, 0.3f, 0.1f, 0));
  }
  // Starts switched off, so nothing burns until the holder is activated.
  holder->SetActive(false);
  return holder;
}

void PoliceKit(const VehicleTemplateStyle& s, GameObject* car, VehicleController& vc) {
  GameObject* bar = GameObject::Create("PoliceLights", car->transform());
  // RoofHeight gives the middle of the 0.08 thick roof slab on the shapes built by Car; the 0.04
  // puts the bar on its upper face.
  bar->transform()->localPosition({0, VehicleBodyMesh::RoofHeight(s) + 0.04f, -0.2f});
  const float width = s.width * 0.72f;
  Draw(bar, VehicleBodyMesh::LightBar(width), Paint());
  struct LampSpot {
    float x;
    bool red;
  };
  // Positions are fractions of the bar's width. A car 2 wide has a bar of 1.44, with lamps at
  // about 0.52 and 0.20 on either side: red on -X, blue on +X.
  for (const LampSpot spot : {LampSpot{-width * 0.36f, true}, LampSpot{-width * 0.14f, true},
                              LampSpot{width * 0.14f, false}, LampSpot{width * 0.36f, false}}) {
    const Color color = spot.red ? Color(1.0f, 0.1f, 0.08f, 1) : Color(0.1f, 0.3f, 1.0f, 1);
    GameObject* lamp = GameObject::Create(spot.red ? "Red Lamp" : "Blue Lamp", bar->transform());
    // The lamp is 0.16 high around its own centre, so it spans 0.08 to 0.24 and sinks 0.02 into
    // the bar.
    lamp->transform()->localPosition({spot.x, 0.16f, 0});
    Draw(lamp, VehicleBodyMesh::Lamp(color), Glow());
    auto* light = lamp->AddComponent<engine::Light>();
    light->type = engine::LightType::Point;
    light->color = color;
    light->intensity = 2.5f;
    light->range = 9;
    (spot.red ? vc.RedLights : vc.BlueLights).emplace_back(light);
  }
  // The lamps and their lights are children of the bar, so switching this one object switches them
  // all.
  vc.policeLightsObject = engine::Ref<GameObject>(bar);
  GameObject* siren = GameObject::Create("Siren", car->transform());
  siren->transform()->localPosition({0, VehicleBodyMesh::RoofHeight(s), 0.5f});
  auto* source = siren->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->loop(true);
  source->volume(0.55f);
  vc.policeAudioSource = engine::Ref<engine::AudioSource>(source);
  for (const char* clip : {"sounds/siren_wail", "sounds/siren_yelp", "sounds/siren_hilo"}) {
    // A clip that fails to load is left out, so the list may be shorter than three, or empty, and
    // an index doesn't always mean the same siren.
    if (auto loaded = engine::Resources::LoadAudioClip(clip)) vc.policeAudioClips.push_back(loaded);
  }
}

}  // namespace

GameObject* VehicleTemplateBuilder::Build(const VehicleTemplateStyle& s) {
  engine::CarBlueprint blueprint;
  blueprint.name = s.name;
  blueprint.mass = s.mass;
  blueprint.wheelRadius = s.wheelRadius;
  blueprint.track = s.track;
  blueprint.wheelBase = s.wheelBase;
  blueprint.frontOverhangShift = 0;
  const float bodyHeight = s.shape == VehicleShape::Buggy ? 0.5f : 0.6f;
  blueprint.bodySize = {s.width * 0.95f, bodyHeight, s.length * 0.95f};
  // The box starts 0.05 above the ride height: with a ride height of 0.4 and a body 0.6 high it
  // spans 0.45 to 1.05.
  blueprint.bodyCenter = {0, s.rideHeight + bodyHeight * 0.5f + 0.05f, 0};
  // Kept well below the middle of the body box, which makes the car harder to roll over.
  blueprint.centerOfMass = {0, s.rideHeight + 0.1f, 0.05f};
  GameObject* car = blueprint.Build();
  car->tag("Player");
  // The result is used at once, so the name has to match a child the blueprint makes; the same
  // goes for the wheel names further down.
  car->transform()->Find("Body")->gameObject()->tag("Vehicle");

  auto* controller = car->GetComponent<engine::CarController>();
  controller->maxSpeed = s.maxSpeed;
  controller->engineTorque = s.engineTorque;
  controller->brakeTorque = s.brakeTorque;
  controller->steerAngle = s.steerAngle;
  controller->suspensionDistance = s.suspensionDistance;
  controller->suspensionStiffness = s.suspensionStiffness;
  controller->minEnginePitch = s.minEnginePitch;
  controller->maxEnginePitch = s.maxEnginePitch;
  controller->engineClip = engine::Resources::LoadAudioClip("sounds/engine_loop");
  controller->skidClip = engine::Resources::LoadAudioClip("sounds/skid_loop");

  // Holds only what is drawn, apart from the blueprint's own "Body". The animator sits here, so a
  // bounce moves the shell and the lamps under it but not the wheels, which hang from the car.
  GameObject* body = GameObject::Create("CarBody", car->transform());
  body->tag("CarBody");
  Draw(body, VehicleBodyMesh::Body(s), Paint());
  body->AddComponent<engine::Animator>(Suspension());
  GameObject* lamps = GameObject::Create("Lamps", body->transform());
  Draw(lamps, VehicleBodyMesh::Lamps(s), Glow());

  auto* vc = car->AddComponent<VehicleController>();
  vc->isWheelHittedToGround = true;
  // One mesh serves all four tyres.
  const auto wheelMesh = VehicleBodyMesh::Wheel(s);
  // This is also the order of the entries in vc->wheels: front left, front right, rear left, rear
  // right.
  for (const char* name : {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"}) {
    GameObject* wheel = car->transform()->Find(name)->gameObject();
    GameObject* tyre = GameObject::Create("Tyre", wheel->transform());
    Draw(tyre, wheelMesh, Paint());
    auto* spin = wheel->AddComponent<ObjectRotator>();
    // Only X is set, because the wheel mesh has its axle along X.
    spin->direction = {0.6f, 0, 0};
    vc->wheels.emplace_back(wheel);
  }
  GameObject::Create(engine::CarSounds::kHolderName, car->transform());
  Flames(s, car);
  // Has to come after the VehicleController is added, since the kit fills its light, siren and
  // clip fields.
  if (s.police) PoliceKit(s, car, *vc);
  return car;
}

}  // namespace game
