/*
 * Builds a drivable car as an object tree from the blueprint's measurements. The Rigidbody is
 * added before the CarController, which looks it up in Awake. Each wheel gets a model object and a
 * matching CarWheel entry, both placed from the same numbers in the car's local space.
 */
#include "engine/vehicle/CarBlueprint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"

namespace engine {

GameObject* CarBlueprint::Build(Transform* parent) const {
  GameObject* car = GameObject::Create(name, parent);
  Rigidbody* rb = car->AddComponent<Rigidbody>();
  rb->mass(mass);
  rb->centerOfMass(centerOfMass);
  rb->angularDrag(0.05f);

  GameObject* body = GameObject::Create("Body", car->transform());
  body->transform()->localPosition(bodyCenter);
  body->AddComponent<BoxCollider>()->size(bodySize);

  CarController* controller = car->AddComponent<CarController>();
  struct Place {
    const char* name;
    float x;
    float z;
    bool front;
  };
  const float halfTrack = track * 0.5f;
  const float halfBase = wheelBase * 0.5f;
  // The shift moves both axles: with the default measures the front wheels are at z 1.3 + 0.05 =
  // 1.35 and the rear ones at -1.25, with x at 0.79 either side.
  const Place places[] = {{"Wheel FL", -halfTrack, halfBase + frontOverhangShift, true},
                          {"Wheel FR", halfTrack, halfBase + frontOverhangShift, true},
                          {"Wheel RL", -halfTrack, -halfBase + frontOverhangShift, false},
                          {"Wheel RR", halfTrack, -halfBase + frontOverhangShift, false}};
  for (const Place& p : places) {
    GameObject* wheel = GameObject::Create(p.name, car->transform());
    wheel->transform()->localPosition({p.x, wheelRadius, p.z});
    CarWheel w;
    w.model = Ref<Transform>(wheel->transform());
    w.position = Vector3(p.x, wheelRadius, p.z);
    w.radius = wheelRadius;
    w.steer = p.front;
    w.handbrake = !p.front;
    controller->wheels.push_back(w);
  }
  return car;
}

}  // namespace engine
