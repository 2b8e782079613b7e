#pragma once
// A constant spinner for course decorations and the vehicle's wheels: every
// frame the object turns by direction x speed degrees about its own axes.
// The turn is per frame, not per second, so it follows the frame rate; the
// level run switches the wheels' rotators off when a run starts.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

class ObjectRotator : public engine::Behaviour {
 public:
  engine::Vector3 direction{0, 0, 0};  // degrees per frame about x, y, z at speed 1
  float speed = 10;

 protected:
  void Update() override;

 private:
  // The turn of the last frame, made again only when its amount changes.
  engine::Vector3 turnDegrees_{0, 0, 0};
  engine::Quaternion turn_ = engine::IdentityRotation();
};

}  // namespace game
