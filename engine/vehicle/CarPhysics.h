#pragma once
// The Bullet side of CarController: Bullet's raycast vehicle on the car's
// rigidbody. Wheel rays see solid ground only (never the car itself or a
// trigger); inside each physics step the suspension gets bump stops and
// anti-roll bars, the body gets downforce on the ground and is steadied in
// the air. The controller says what each wheel should do before the step
// and reads the wheels' state after it. Internal to the vehicle package;
// Bullet stays out of this header.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/vehicle/CarWheel.h"

namespace engine {

class Rigidbody;

class CarPhysics {
 public:
  struct Suspension {
    float distance = 0.3f;   // travel, car-local units
    float stiffness = 28;    // spring force per unit of the car's mass, per metre
    float compression = 2.6f;
    float relaxation = 3.8f;
    float frictionSlip = 1.6f;
    float rollInfluence = 0.12f;
  };
  struct WheelCommand {
    float engineForce = 0;   // N along the wheel
    float brakeImpulse = 0;  // N s per step at most
    float steer = 0;         // radians, positive to the right
    float grip = 1;          // times the friction slip
  };
  struct Assist {
    float antiRoll = 0;        // N per unit of compression difference
    float downforce = 0;       // N per (m/s)^2, on the ground only
    float airAngularDrag = 0;  // per second, with no wheel down
    float airUpright = 0;      // rad/s^2 per radian of tilt, with no wheel down
  };
  struct WheelState {
    bool grounded = false;
    float compression = 0;  // 0 hanging free .. 1 fully compressed
    float drop = 0;         // centre below its half-travel place, car-local units
    float steer = 0;        // radians
    float spin = 0;         // radians rolled so far
    float slip = 0;         // sliding speed at the contact, m/s
  };

  CarPhysics();
  ~CarPhysics();
  CarPhysics(const CarPhysics&) = delete;
  CarPhysics& operator=(const CarPhysics&) = delete;

  // Ready to drive the body: made (or remade, for a new body) and the wheels
  // placed for its present scale and centre of mass. False without a body.
  bool Attach(Rigidbody& body, const std::vector<CarWheel>& wheels, const Suspension& suspension);
  void Detach();
  bool attached() const;
  void Command(const std::vector<WheelCommand>& commands, const Assist& assist);
  int wheelCount() const;
  const WheelState& wheel(int index) const;
  int groundedCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
