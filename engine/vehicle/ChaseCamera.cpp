#include "engine/vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/CarController.h"

namespace engine {

namespace {

constexpr float kDegrees = 180.0f / 3.14159265f;

float WrapDegrees(float d) {
  d = std::fmod(d + 180.0f, 360.0f);
  return (d < 0 ? d + 360.0f : d) - 180.0f;
}

// The share of the way to close in `dt` at `rate` per second, frame-rate free.
float Approach(float rate, float dt) { return 1.0f - std::exp(-std::max(rate, 0.0f) * dt); }

}  // namespace

Ref<ChaseCamera> ChaseCamera::active_;

ChaseCamera* ChaseCamera::Active() {
  if (ChaseCamera* c = active_.Get(); c && c->isActiveAndEnabled()) return c;
  World* world = World::CurrentOrNull();
  if (!world) return nullptr;
  auto all = world->FindObjectsOfType<ChaseCamera>();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if ((*it)->isActiveAndEnabled()) return *it;
  }
  return nullptr;
}

void ChaseCamera::OnEnable() {
  active_ = Ref<ChaseCamera>(this);
  placed_ = false;
}

void ChaseCamera::OnDisable() {
  if (active_ == this) active_.Reset();
  dragging_ = false;
}

CarController* ChaseCamera::followed() const {
  if (CarController* t = target.Get()) return t;
  return CarController::ActivePlayer();
}

void ChaseCamera::OnDrag(const PointerEventData& e) {
  dragging_ = true;
  sinceDrag_ = 0;
  const float lines = static_cast<float>(std::max(Screen::height(), 1));
  orbit_ = WrapDegrees(orbit_ + e.delta.x * orbitSpeed * (1080.0f / lines));
}

void ChaseCamera::OnEndDrag(const PointerEventData&) {
  dragging_ = false;
  sinceDrag_ = 0;
}

void ChaseCamera::LateUpdate() {
  CarController* car = followed();
  if (car != last_.Get()) placed_ = false;
  last_ = Ref<CarController>(car);
  Follow(!placed_);
}

void ChaseCamera::FrameCar(const CarController& car) {
  framedDistance_ = distance;
  framedHeight_ = height;
  framedPivot_ = pivotHeight;
  // The car's box in its own axes at its world size (the run scales cars).
  const Transform* t = car.transform();
  const Matrix4 toCar = glm::inverse(glm::translate(Matrix4(1.0f), t->position()) * glm::mat4_cast(t->rotation()));
  Bounds box;
  bool any = false;
  // Every frame: walked in place rather than collected into lists, and the
  // box of min and max comes out the same in any order.
  const auto add = [&](const GameObject& object, const auto& self) -> void {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
      const auto* r = dynamic_cast<const MeshRenderer*>(component.get());
      const Mesh* mesh = r ? r->mesh() : nullptr;
      if (!mesh || !r->isActiveAndEnabled()) continue;
      const Bounds b = mesh->bounds().Transformed(toCar * r->transform()->localToWorldMatrix());
      if (any) {
        box.Encapsulate(b);
      } else {
        box = b;
        any = true;
      }
    }
    for (const Transform* child : object.transform()->children()) self(*child->gameObject(), self);
  };
  add(*car.gameObject(), add);
  if (!any) return;
  framedDistance_ = std::max(distance, lengthsBehind * box.size().z);
  // The sight line from the camera to the road roadAhead metres on must
  // pass roofClearance above the car's front top edge, the highest point of
  // the car it crosses: solve for the camera's height on that line.
  const float ahead = std::max(roadAhead, box.max().z + 1.0f);
  const float share = (box.max().z + framedDistance_) / (ahead + framedDistance_);
  const float over = (box.max().y + roofClearance - box.min().y * share) / (1.0f - share);
  framedHeight_ = std::max(height, over);
  framedPivot_ = std::max(pivotHeight, 0.6f * box.max().y);
}

void ChaseCamera::Follow(bool snap) {
  CarController* car = last_.Get();
  if (!car) return;
  FrameCar(*car);
  // Real time: the view settles and answers drags while the world is frozen.
  const float dt = Time::unscaledDeltaTime();
  const Transform* carTransform = car->transform();
  const Vector3 forward = carTransform->forward();
  const Vector3 flat(forward.x, 0, forward.z);
  const float carYaw = glm::length(flat) > 0.2f ? std::atan2(flat.x, flat.z) * kDegrees : yaw_;

  if (!dragging_) {
    sinceDrag_ += dt;
    if (sinceDrag_ >= orbitReturnDelay) orbit_ *= 1.0f - Approach(orbitReturnSpeed, dt);
    if (std::fabs(orbit_) < 0.01f) orbit_ = 0;
  }
  const Vector3 carPosition = carTransform->position();
  if (snap) {
    yaw_ = carYaw;
    cameraHeight_ = carPosition.y + framedHeight_;
  } else {
    yaw_ = WrapDegrees(yaw_ + WrapDegrees(carYaw - yaw_) * Approach(rotationSmoothing, dt));
    cameraHeight_ += (carPosition.y + framedHeight_ - cameraHeight_) * Approach(heightSmoothing, dt);
  }
  placed_ = true;

  const float viewYaw = (yaw_ + orbit_) / kDegrees;
  const Vector3 behind(-std::sin(viewYaw), 0, -std::cos(viewYaw));
  const Vector3 pivot = carPosition + Vector3(0, framedPivot_, 0);
  Vector3 wanted = carPosition + behind * framedDistance_;
  wanted.y = cameraHeight_;

  // Keep out of walls: stop in front of the first thing between car and camera.
  Vector3 toCamera = wanted - pivot;
  const float reach = glm::length(toCamera);
  Vector3 position = wanted;
  if (reach > 1e-4f) {
    toCamera /= reach;
    QueryFilter filter;
    filter.ignoreBody = car->body();
    RaycastHit hit;
    if (Physics::SphereCast(pivot, wallRadius, toCamera, hit, reach, filter)) {
      position = pivot + toCamera * hit.distance;
    }
  }
  Transform* self = transform();
  self->position(position);
  self->LookAt(pivot + Vector3(forward.x, 0, forward.z) * lookAhead);

  const float fast = fullFieldOfViewSpeed > 0 ? std::clamp(car->speed() / fullFieldOfViewSpeed, 0.0f, 1.0f) : 0.0f;
  const float wantedFov = minimumFieldOfView + (maximumFieldOfView - minimumFieldOfView) * fast;
  fieldOfView_ = snap ? wantedFov : fieldOfView_ + (wantedFov - fieldOfView_) * Approach(3.0f, dt);
  if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = fieldOfView_;
}

}  // namespace engine
