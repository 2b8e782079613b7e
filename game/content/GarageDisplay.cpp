/*
 * Sets up a small stage for showing one car: camera, backdrop, floor, two lights and a slowly
 * turning spot. The backdrop is sized and placed from the camera's own constants, so eye, look-at
 * point and field of view can change without uncovering its edges. Everything hangs under one
 * root, which switches the whole stage on and off. The caller gets that root and the turning spot;
 * a car put under the spot turns with it.
 */
#include "game/content/GarageDisplay.h"

#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/ObjectRotator.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// In degrees, from the top of the view to the bottom; the backdrop's height is worked out from it.
constexpr float kFieldOfView = 34;
const Vector3 kEye(0, 2.1f, -7.2f);
const Vector3 kLookAt(0, 0.55f, 0);
// The backdrop stands this far behind the car, wide enough to fill a 21:9
// view; narrower screens see less of its sides.
constexpr float kBackdropDistance = 24;
// 21:9 is about 2.33, so 2.4 leaves a little to spare at the sides.
constexpr float kWidestAspect = 2.4f;

// Makes one still part of the stage. Floor, rim and backdrop all pass false for `shadows`: they
// may receive shadows but cast none.
GameObject* Piece(const char* name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                  std::shared_ptr<engine::Material> look, bool shadows) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<engine::MeshFilter>(std::move(mesh));
  auto* renderer = go->AddComponent<engine::MeshRenderer>(std::move(look));
  renderer->castShadows = shadows;
  renderer->receiveShadows = true;
  return go;
}

}  // namespace

GarageDisplay::Built GarageDisplay::Build() {
  Built out;
  out.root = GameObject::Create("GarageDisplay");
  engine::Transform* root = out.root->transform();

  GameObject* eye = GameObject::Create("GarageCamera", root);
  eye->transform()->position(kEye);
  eye->transform()->LookAt(kLookAt);
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->fieldOfView = kFieldOfView;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  // Shows only where the backdrop does not reach, as at the sides of a view wider than 2.4 to 1.
  camera->backgroundColor = Color(0.08f, 0.07f, 0.2f, 1);
  // The backdrop's centre is about 31 away and its corners about 41, so this must stay above that
  // or the picture is cut off.
  camera->farClipPlane = 80;

  // The backdrop: the garage picture on a plane square to the view.
  const float distance = glm::length(kLookAt - kEye) + kBackdropDistance;
  // The view's height at the backdrop: the eye is about 7.4 from the look-at point, so distance is
  // 31.4, height 19.2 and width 46. The plane keeps a 16:9 shape and so stands 25.9 tall, more
  // than the view needs.
  const float height = 2 * distance * std::tan(glm::radians(kFieldOfView / 2));
  const float width = height * kWidestAspect;
  auto backdropLook = std::make_shared<engine::Material>("GarageBackdrop", engine::ShaderKind::Unlit);
  backdropLook->mainTexture = engine::Resources::LoadTexture("ui/garage_backdrop");
  backdropLook->renderQueue(engine::RenderQueue::Background + 50);
  engine::MeshBuilder plane;
  // Standing up and facing the camera (the plane lies in XZ facing +Y).
  plane.AddPlane({width, width * 9 / 16}, 1, 1,
                 glm::rotate(engine::Matrix4(1.0f), glm::radians(90.0f), Vector3(1, 0, 0)));
  GameObject* backdrop = Piece("Backdrop", root, plane.Build("GarageBackdrop"), backdropLook, false);
  // Moved along the line of sight first, since LookAt turns it from where it stands.
  backdrop->transform()->position(kEye + glm::normalize(kLookAt - kEye) * distance);
  backdrop->transform()->LookAt(kEye);

  // The round floor the car stands on, with a glowing rim.
  auto floorLook = std::make_shared<engine::Material>("GarageFloor", engine::ShaderKind::Lit);
  floorLook->color = Color(0.12f, 0.13f, 0.32f, 1);
  engine::MeshBuilder floor;
  floor.AddCylinder(3.6f, 0.12f, 48, glm::translate(engine::Matrix4(1.0f), Vector3(0, -0.06f, 0)));
  Piece("Floor", root, floor.Build("GarageFloor"), floorLook, false);
  auto rimLook = std::make_shared<engine::Material>("GarageRim", engine::ShaderKind::Unlit);
  rimLook->color = Color(0.35f, 0.85f, 1, 1);
  engine::MeshBuilder rim;
  // 0.15 wider than the floor and set 0.03 lower, so only a thin ring of it shows round the edge.
  rim.AddCylinder(3.75f, 0.08f, 48, glm::translate(engine::Matrix4(1.0f), Vector3(0, -0.09f, 0)));
  Piece("Rim", root, rim.Build("GarageRim"), rimLook, false);

  GameObject* key = GameObject::Create("KeyLight", root);
  // A directional light shines the same way everywhere; this position only serves to aim it at the
  // car.
  key->transform()->position({3, 6, -5});
  key->transform()->LookAt(kLookAt);
  auto* sun = key->AddComponent<engine::Light>();
  sun->type = engine::LightType::Directional;
  sun->intensity = 1.15f;
  sun->color = Color(1, 0.96f, 0.9f);
  sun->shadows = true;
  GameObject* fill = GameObject::Create("FillLight", root);
  fill->transform()->position({-3.5f, 2.5f, 2.5f});
  auto* lamp = fill->AddComponent<engine::Light>();
  lamp->color = Color(0.45f, 0.6f, 1);
  lamp->intensity = 2.2f;
  lamp->range = 9;

  GameObject* spot = GameObject::Create("VehicleSpot", root);
  auto* turntable = spot->AddComponent<ObjectRotator>();
  turntable->direction = Vector3(0, 1, 0);
  // At 0.25 degrees a frame a full turn takes 1440 frames, 24 seconds at 60 frames a second.
  turntable->speed = kTurnPerFrame;
  out.vehicleSpot = spot->transform();
  out.root->SetActive(false);
  return out;
}

}  // namespace game
