/*
 * Drives a car from player or external input. Each fixed step attaches the wheels to the body,
 * cleans the input and lets Drive turn it into one command per wheel for CarPhysics, which owns
 * the wheel simulation. After that, LateUpdate reads the wheel states back to pose the models and
 * feed the sounds. Speeds are in km/h throughout, and the smoothed steering, revs and throttle
 * carry over from step to step.
 */
#include "engine/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/PlayerDriveInput.h"

namespace engine {

namespace {

constexpr float kKmh = 3.6f;
constexpr float kRadians = 3.14159265f / 180.0f;
// Upper ends of the gears, as fractions of the top speed (for the revs).
constexpr float kGearTops[] = {0.16f, 0.32f, 0.5f, 0.7f, 0.88f, 1.0f};
constexpr int kGearCount = static_cast<int>(sizeof(kGearTops) / sizeof(kGearTops[0]));

// NaN and infinity become 0, because std::clamp would let NaN through.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Full drive up to 92 % of the limit, fading to none at it.
float Governor(float fraction) { return std::clamp((1.0f - fraction) / 0.08f, 0.0f, 1.0f); }

// Stops at the target instead of overshooting it; the step must not be negative.
float MoveTowards(float from, float to, float step) {
  return from < to ? std::min(from + step, to) : std::max(from - step, to);
}

}  // namespace

Ref<CarController> CarController::activePlayer_;

CarController::CarController() : physics_(std::make_unique<CarPhysics>()) {}
CarController::~CarController() = default;

// The position is stored in the car's local space; without a model it keeps the CarWheel default.
// The returned reference points into the wheel list, so do not hold it while adding more wheels.
CarWheel& CarController::AddWheel(Transform* model, float radius, bool front) {
  CarWheel w;
  w.model = Ref<Transform>(model);
  if (model) w.position = transform()->InverseTransformPoint(model->position());
  w.radius = radius;
  w.steer = front;
  w.handbrake = !front;
  wheels.push_back(w);
  return wheels.back();
}

// Authored wheels that would break the simulation are mended, and said so.
void CarController::CheckWheels() {
  for (size_t i = 0; i < wheels.size(); ++i) {
    CarWheel& w = wheels[i];
    const bool finite = std::isfinite(w.position.x) && std::isfinite(w.position.y) && std::isfinite(w.position.z);
    if (std::isfinite(w.radius) && w.radius > 0 && finite) continue;
    Debug::LogError("CarController on '" + gameObject()->name() + "': wheel " + std::to_string(i) +
                    (finite ? " has radius " + std::to_string(w.radius) + "; it rolls as a 0.35 wheel"
                            : " has no finite place; it sits at the car's centre"));
    if (!finite) w.position = Vector3(0);
    // Infinity passes the test against zero, hence the separate check for a finite value.
    if (!(std::isfinite(w.radius) && w.radius > 0)) w.radius = 0.35f;
  }
}

void CarController::Awake() {
  CheckWheels();
  body_ = Ref<Rigidbody>(GetComponent<Rigidbody>());
  if (Rigidbody* rb = body_.Get()) {
    // The chassis sleeping would leave the wheels without a body to push;
    // the camera follows it between steps.
    rb->sleepThreshold(0);
    rb->interpolate(true);
  }
  sounds_.Build(*gameObject(), engineClip, skidClip);
}

void CarController::OnEnable() {
  // The last such car to be enabled becomes the active player.
  if (!externalController) activePlayer_ = Ref<CarController>(this);
}

void CarController::OnDisable() {
  // Cleared only if it is this car, so that switching off an old car does not drop a newer one
  // that has taken over.
  if (activePlayer_ == this) activePlayer_.Reset();
  if (gameObject()->activeInHierarchy()) {
    // Only the controller is off: the car keeps its wheels and stands.
    if (Attach()) Park();
  } else {
    physics_->Detach();
    sounds_.Stop();
  }
}

// The remembered car is checked again because it may have been handed to an external controller
// since it was enabled. Otherwise the search runs from the end of the found list, and null means
// that no car qualifies.
CarController* CarController::ActivePlayer() {
  auto eligible = [](const CarController* c) { return c && c->isActiveAndEnabled() && !c->externalController; };
  if (CarController* c = activePlayer_.Get(); eligible(c)) return c;
  World* world = World::CurrentOrNull();
  if (!world) return nullptr;
  auto cars = world->FindObjectsOfType<CarController>();
  for (auto it = cars.rbegin(); it != cars.rend(); ++it) {
    if (eligible(*it)) return *it;
  }
  return nullptr;
}

// Called on every fixed step, so changes to the suspension fields reach the physics while driving.
// Negative settings are raised to 0 and the travel to at least 0.01. False means there is no body
// or the physics refused.
bool CarController::Attach() {
  Rigidbody* rb = body_.Get();
  if (!rb) return false;
  CarPhysics::Suspension s;
  s.distance = std::max(suspensionDistance, 0.01f);
  s.stiffness = std::max(suspensionStiffness, 0.0f);
  s.compression = std::max(suspensionCompression, 0.0f);
  s.relaxation = std::max(suspensionRelaxation, 0.0f);
  s.frictionSlip = std::max(frictionSlip, 0.0f);
  s.rollInfluence = rollInfluence;
  return physics_->Attach(*rb, wheels, s);
}

void CarController::KillEngine() { engineRunning_ = false; }
void CarController::StartEngine() { engineRunning_ = true; }
void CarController::KillOrStartEngine() { engineRunning_ = !engineRunning_; }

int CarController::groundedWheels() const { return physics_->groundedCount(); }
bool CarController::IsGrounded(int wheel) const { return physics_->wheel(wheel).grounded; }
float CarController::WheelSlip(int wheel) const { return physics_->wheel(wheel).slip; }
// The physics keeps the angle in radians; callers get degrees.
float CarController::WheelSteerAngle(int wheel) const { return physics_->wheel(wheel).steer / kRadians; }

float CarController::speed() const {
  const Rigidbody* rb = body_.Get();
  return rb && !rb->isKinematic() ? glm::length(rb->velocity()) * kKmh : 0.0f;
}

float CarController::forwardSpeed() const {
  const Rigidbody* rb = body_.Get();
  if (!rb || rb->isKinematic()) return 0;
  return glm::dot(rb->velocity(), rb->rotation() * Vector3(0, 0, 1)) * kKmh;
}

float CarController::engineRpm() const { return idleRpm + (maxRpm - idleRpm) * revs_; }

// An external controller writes the input field itself, so it is not overwritten then. Without
// control a default DriveInput is used and Drive still runs. A kinematic body keeps its wheels
// attached but gets no new commands.
void CarController::FixedUpdate() {
  Rigidbody* rb = body_.Get();
  if (!rb || !Attach()) {
    physics_->Detach();  // the body is gone: so are the wheels
    return;
  }
  if (!externalController) input = PlayerDriveInput::Read();
  DriveInput in;
  if (canControl) {
    in.steer = std::isfinite(input.steer) ? std::clamp(input.steer, -1.0f, 1.0f) : 0.0f;
    in.throttle = Clamp01(input.throttle);
    in.brake = Clamp01(input.brake);
    in.handbrake = input.handbrake;
    in.boost = input.boost;
  }
  if (rb->isKinematic()) return;
  speed_ = speed();
  forwardSpeed_ = forwardSpeed();
  Drive(in, Time::deltaTime());
}

void CarController::Drive(const DriveInput& in, float dt) {
  // Steering eases in and comes back to the middle twice as fast.
  const bool centring = std::fabs(in.steer) < std::fabs(steer_) || in.steer * steer_ < 0;
  steer_ = MoveTowards(steer_, in.steer, steerSpeed * dt * (centring ? 2.0f : 1.0f));
  const float narrowing = highSpeedSteerAngleAtSpeed > 0 ? Clamp01(speed_ / highSpeedSteerAngleAtSpeed) : 1.0f;
  // The lock narrows in a straight line with speed: with 30 degrees at rest and 10 at 120 km/h, 60
  // km/h gives 20. A threshold of 0 uses the narrow angle at all speeds.
  const float lock = (steerAngle + (highSpeedSteerAngle - steerAngle) * narrowing) * kRadians;

  // Throttle against the motion brakes; brake at a standstill reverses.
  float drive = 0;
  float brake = 0;
  if (in.throttle > 0) {
    if (forwardSpeed_ < -2) {
      brake = in.throttle;
    } else {
      drive = in.throttle * Governor(forwardSpeed_ / std::max(maxSpeed, 1.0f));
    }
  }
  if (in.brake > 0) {
    if (forwardSpeed_ > 2) {
      brake = std::max(brake, in.brake);
      drive = 0;
    } else if (in.throttle <= 0) {
      drive = -in.brake * Governor(-forwardSpeed_ / std::max(maxReverseSpeed, 1.0f));
    }
  }
  if (!engineRunning_) drive = 0;
  // Nothing asked of the engine or the brakes (a dead engine under throttle too).
  const bool idle = drive == 0 && brake <= 0;
  // Stopped with nothing pressed: hold still rather than creep.
  const bool hold = idle && std::fabs(forwardSpeed_) < 1.5f && groundedWheels() > 0;

  int driven = 0;
  for (const CarWheel& w : wheels) driven += w.drive ? 1 : 0;
  const float scale = std::fabs(transform()->lossyScale().y);
  commands_.assign(wheels.size(), CarPhysics::WheelCommand{});
  for (size_t i = 0; i < wheels.size(); ++i) {
    const CarWheel& w = wheels[i];
    CarPhysics::WheelCommand& c = commands_[i];
    const float radius = std::max(w.radius * scale, 0.05f);
    // The torque is shared among the driven wheels and divided by the radius to give a force: 400
    // over four wheels of radius 0.34 is 400 / 1.36, about 294 each.
    if (w.drive && driven > 0) c.engineForce = drive * engineTorque / (static_cast<float>(driven) * radius);
    float torque = brake * brakeTorque;
    if (hold) torque = brakeTorque;
    if (idle && !hold && w.drive && engineRunning_) torque = engineBraking * brakeTorque;
    if (in.handbrake && w.handbrake) {
      torque = std::max(torque, handbrakeTorque);
      c.grip = handbrakeGrip;
      // Clearing the force lets the brake test below pass for a driven wheel; otherwise throttle
      // would cancel the handbrake.
      c.engineForce = 0;
    }
    // Torque over radius is a force, and times the step it is the impulse the brake may apply
    // during this step. A wheel being driven is not braked.
    if (torque > 0 && c.engineForce == 0) c.brakeImpulse = torque / radius * dt;
    if (w.steer) c.steer = steer_ * lock;
  }
  CarPhysics::Assist assist;
  assist.antiRoll = antiRoll;
  assist.downforce = downforce;
  assist.airAngularDrag = airAngularDrag;
  assist.airUpright = airUpright;
  physics_->Command(commands_, assist);
  UpdateRevs(engineRunning_ ? std::fabs(drive) : 0.0f, dt);
}

// Sends one set of brake commands when the controller is switched off, after which FixedUpdate no
// longer sends any. The fixed step is used for the impulse because OnDisable can run outside a
// physics step.
void CarController::Park() {
  commands_.assign(wheels.size(), CarPhysics::WheelCommand{});
  const float scale = std::fabs(transform()->lossyScale().y);
  for (size_t i = 0; i < wheels.size(); ++i) {
    commands_[i].brakeImpulse = brakeTorque / std::max(wheels[i].radius * scale, 0.05f) * Time::fixedDeltaTime();
  }
  CarPhysics::Assist assist;
  assist.antiRoll = antiRoll;
  physics_->Command(commands_, assist);
}

void CarController::UpdateRevs(float throttle, float dt) {
  // A plain automatic gearbox: the revs climb through each gear's band of
  // speed and drop at the change up.
  float target;
  const bool ahead = forwardSpeed_ >= -0.5f;
  // Example: 40 % of top speed lies between 0.32 and 0.5, so the gear is 3, the band (0.4 - 0.32)
  // / 0.18 = 0.44 and the target 0.35 + 0.65 * 0.44 = 0.64. Gear 0 means standing and -1 reverse.
  const float fraction = Clamp01(std::fabs(forwardSpeed_) / std::max(ahead ? maxSpeed : maxReverseSpeed, 1.0f));
  if (std::fabs(forwardSpeed_) < 1.0f) {
    gear_ = 0;
    target = throttle * 0.6f;  // revving in place
  } else if (!ahead) {
    gear_ = -1;
    target = 0.2f + 0.8f * fraction;
  } else {
    int g = 0;
    while (g < kGearCount - 1 && fraction > kGearTops[g]) ++g;
    const float low = g == 0 ? 0.0f : kGearTops[g - 1];
    const float band = (fraction - low) / (kGearTops[g] - low);
    gear_ = g + 1;
    target = g == 0 ? band : 0.35f + 0.65f * band;
  }
  if (groundedWheels() == 0) target = std::max(target, throttle);  // wheels spinning free
  // Closes part of the gap each step, 16 % at a dt of 0.02. The cap at 1 keeps a long step from
  // overshooting.
  revs_ += (Clamp01(target) - revs_) * std::min(1.0f, 8.0f * dt);
  throttle_ += (throttle - throttle_) * std::min(1.0f, 6.0f * dt);
}

void CarController::LateUpdate() {
  PlaceWheelModels();
  float slip = 0;
  // The worst slipping wheel sets the skid sound.
  for (int i = 0; i < physics_->wheelCount(); ++i) slip = std::max(slip, physics_->wheel(i).slip);
  sounds_.Update(engineRunning_, revs_, throttle_, slip, minEnginePitch, maxEnginePitch, engineClip, skidClip);
}

void CarController::PlaceWheelModels() {
  if (!physics_->attached()) return;
  // Remembers how each model was turned relative to the car, so that wheels modelled with their
  // own rotation keep it. Wheels without a model get an identity entry, which keeps the indices in
  // line with the wheel list.
  if (modelRotations_.size() != wheels.size()) {
    modelRotations_.clear();
    for (const CarWheel& w : wheels) {
      modelRotations_.push_back(w.model ? glm::inverse(transform()->rotation()) * w.model->rotation()
                                        : IdentityRotation());
    }
  }
  const Transform* car = transform();
  const Quaternion carRotation = car->rotation();
  for (size_t i = 0; i < wheels.size(); ++i) {
    Transform* model = wheels[i].model.Get();
    if (!model) continue;
    const CarPhysics::WheelState& s = physics_->wheel(static_cast<int>(i));
    const Vector3 local = wheels[i].position - Vector3(0, s.drop, 0);
    // Read from the right: the model's own rotation first, then the spin about the axle, then the
    // steering about the upright axis. Swapping the two turns would make a steered wheel wobble as
    // it rolls.
    const Quaternion turn = glm::angleAxis(s.steer, Vector3(0, 1, 0)) * glm::angleAxis(s.spin, Vector3(1, 0, 0));
    model->SetPositionAndRotation(car->TransformPoint(local), carRotation * turn * modelRotations_[i]);
  }
}

}  // namespace engine
