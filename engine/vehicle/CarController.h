#pragma once
// A driven car on Bullet's raycast vehicle: it sits on its object beside a
// Rigidbody (the chassis, with its colliders) and drives the wheels set up in
// `wheels`. Each fixed step it reads `input` — from the player's controls
// unless `externalController` says someone else writes it — and turns it
// into engine force, brakes and steering. Speeds are km/h.
//
// It keeps its body awake and interpolated (the camera follows it between
// steps). Switching the component off takes the controls away: the car stays
// on its wheels and holds still. KillEngine() stops the drive and the engine sound;
// the brakes still work. The engine and skid sounds live under the child
// "All Audio Sources".
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/vehicle/CarPhysics.h"
#include "engine/vehicle/CarSounds.h"
#include "engine/vehicle/CarWheel.h"
#include "engine/vehicle/DriveInput.h"

namespace engine {

class AudioClip;
class Rigidbody;

class CarController : public Behaviour {
 public:
  CarController();
  ~CarController() override;

  // ---- who drives ------------------------------------------------------
  DriveInput input;
  // True: whoever drives (an autopilot, a test) writes `input`. False: the
  // player's controls fill it each step.
  bool externalController = false;
  // False: input is ignored and the car holds still (count-ins, cut scenes).
  bool canControl = true;

  // ---- engine and brakes -----------------------------------------------
  float maxSpeed = 180;        // km/h; the drive fades out over the last 8 %
  float maxReverseSpeed = 35;  // km/h
  float engineTorque = 4200;   // N m at the driven wheels together, full throttle
  float brakeTorque = 2600;    // N m per wheel
  float handbrakeTorque = 5000;
  float engineBraking = 0.06f;  // of the brake torque, when coasting in gear
  float idleRpm = 900;
  float maxRpm = 7000;

  // ---- steering ----------------------------------------------------------
  float steerAngle = 36;                  // degrees, at a standstill
  float highSpeedSteerAngle = 10;         // degrees, from the speed below on
  float highSpeedSteerAngleAtSpeed = 140;  // km/h
  float steerSpeed = 3.5f;                // steer input units per second

  // ---- chassis -----------------------------------------------------------
  float suspensionDistance = 0.3f;  // travel, car-local units
  float suspensionStiffness = 28;   // per unit of mass, per metre
  float suspensionCompression = 2.6f;
  float suspensionRelaxation = 3.8f;
  float frictionSlip = 1.6f;     // tyre grip, in g of the wheel's load
  float rollInfluence = 0.12f;   // 1 leans like a real car, 0 never
  float antiRoll = 9000;         // N per unit of compression difference
  float downforce = 1.2f;        // N per (m/s)^2
  float airAngularDrag = 2.5f;   // per second, all wheels off the ground
  float airUpright = 3.0f;       // rad/s^2 per radian of tilt, in the air
  float handbrakeGrip = 0.55f;   // rear grip while the handbrake is on

  std::vector<CarWheel> wheels;
  // A wheel whose authored place is where its model is now.
  CarWheel& AddWheel(Transform* model, float radius, bool front);

  // ---- sounds ------------------------------------------------------------
  std::shared_ptr<AudioClip> engineClip;
  std::shared_ptr<AudioClip> skidClip;
  float minEnginePitch = 0.8f;
  float maxEnginePitch = 1.9f;

  // ---- read-outs ---------------------------------------------------------
  float speed() const;         // km/h, whichever way
  float forwardSpeed() const;  // km/h, negative backwards
  float engineRpm() const;
  int gear() const { return gear_; }  // -1 reverse, 0 neutral, 1.. forward
  float steer() const { return steer_; }  // the smoothed steer, -1..1
  bool engineRunning() const { return engineRunning_; }
  void KillEngine();
  void StartEngine();
  void KillOrStartEngine();
  int groundedWheels() const;
  bool IsGrounded(int wheel) const;
  float WheelSlip(int wheel) const;        // m/s
  float WheelSteerAngle(int wheel) const;  // degrees, positive to the right
  Rigidbody* body() const { return body_.Get(); }
  const CarSounds& sounds() const { return sounds_; }

  // The car the player drives: the last player-driven car switched on.
  static CarController* ActivePlayer();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  bool Attach();
  void CheckWheels();
  void Drive(const DriveInput& in, float dt);
  void Park();
  void UpdateRevs(float throttle, float dt);
  void PlaceWheelModels();

  std::unique_ptr<CarPhysics> physics_;
  Ref<Rigidbody> body_;
  CarSounds sounds_;
  std::vector<Quaternion> modelRotations_;  // the wheel models' own turn, kept
  std::vector<CarPhysics::WheelCommand> commands_;
  bool engineRunning_ = true;
  float speed_ = 0;  // this step's, for the drive
  float forwardSpeed_ = 0;
  float steer_ = 0;
  float throttle_ = 0;  // smoothed, for the sound
  float revs_ = 0;      // 0 idle .. 1 limiter
  int gear_ = 0;

  static Ref<CarController> activePlayer_;
};

}  // namespace engine
