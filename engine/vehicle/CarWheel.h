#pragma once
// One wheel of a car as it is set up: where it sits and what it does. The
// model, when there is one, is moved and turned to follow the simulated wheel.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

struct CarWheel {
  Ref<Transform> model;
  Vector3 position{0};  // wheel centre at half travel, in the car's local space
  float radius = 0.35f;
  bool steer = false;      // turned by the steering (the front wheels)
  bool drive = true;       // takes engine torque
  bool handbrake = false;  // locked by the handbrake (the rear wheels)
};

}  // namespace engine
