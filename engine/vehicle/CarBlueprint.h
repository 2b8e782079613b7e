#pragma once
// The proportions of an ordinary car, and Build(), which makes its object
// tree: the root with a Rigidbody and a CarController (four wheels: front
// ones steer, rear ones take the handbrake, all four driven), a "Body" child
// with the chassis box collider, four wheel models and the child "All Audio
// Sources". Vehicle templates start from one and dress it up; tests and
// benchmarks drive it as it is. The origin is on the ground between the
// wheels; +Z is forward.
#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

struct CarBlueprint {
  std::string name = "Car";
  float mass = 1350;
  Vector3 bodySize{1.8f, 0.6f, 4.1f};  // the chassis collider
  Vector3 bodyCenter{0, 0.78f, 0};     // its centre above the origin
  Vector3 centerOfMass{0, 0.42f, 0.05f};
  float wheelRadius = 0.34f;
  float track = 1.58f;      // between the left and right wheel centres
  float wheelBase = 2.6f;   // between the axles
  float frontOverhangShift = 0.05f;  // the wheels' centre ahead of the body's

  GameObject* Build(Transform* parent = nullptr) const;
};

}  // namespace engine
