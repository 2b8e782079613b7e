#include "game/gameplay/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ScriptRunner.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/gameplay/GameManager.h"

namespace game {

using engine::Vector3;

namespace {

constexpr float kKmh = 3.6f;
constexpr float kDegrees = 180.0f / 3.14159265f;
// Segments ahead of the current one the car may be found on; a stunt flies
// over a few.
constexpr int kSearchSegments = 12;
constexpr float kSearchMetres = 80;
// A bend sharper than this at a waypoint ends a straight, and so does a
// change of climb (a ramp, a crest) steeper than kStraightClimb.
constexpr float kStraightTurn = 6.0f / kDegrees;
constexpr float kStraightClimb = 3.0f / kDegrees;

// The world-wide switch: a world's subsystem, so it outlives scene loads.
struct AutopilotSwitch : engine::Subsystem {
  bool on = false;
  Autopilot::Pace pace = Autopilot::Pace::Racer;
};

Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0, v.z); }

// Heading change at the corner a -> b -> c, radians, in the ground plane.
float TurnAngle(const Vector3& a, const Vector3& b, const Vector3& c) {
  const Vector3 in = Flat(b - a);
  const Vector3 out = Flat(c - b);
  const float li = glm::length(in);
  const float lo = glm::length(out);
  if (li < 1e-3f || lo < 1e-3f) return 0;
  return std::acos(std::clamp(glm::dot(in, out) / (li * lo), -1.0f, 1.0f));
}

// Climb of the segment a-b, radians.
float Climb(const Vector3& a, const Vector3& b) {
  return std::atan2(b.y - a.y, std::max(glm::length(Flat(b - a)), 1e-3f));
}

// Distance from p to the segment a-b, with height counting half (the car
// flies above the line on a stunt); t is where along it the nearest point is.
float SegmentDistance(const Vector3& p, const Vector3& a, const Vector3& b, float& t) {
  const Vector3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  t = len2 > 1e-6f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  Vector3 d = p - (a + ab * t);
  d.y *= 0.5f;
  return glm::length(d);
}

}  // namespace

bool Autopilot::Engaged() {
  engine::World* world = engine::World::CurrentOrNull();
  return world && world->Subsystem<AutopilotSwitch>().on;
}

void Autopilot::Engage(bool on, Pace pace) {
  AutopilotSwitch& setting = engine::World::Current().Subsystem<AutopilotSwitch>();
  setting.on = on;
  setting.pace = pace;
}

Autopilot::Pace Autopilot::CurrentPace() {
  engine::World* world = engine::World::CurrentOrNull();
  return world ? world->Subsystem<AutopilotSwitch>().pace : Pace::Racer;
}

void Autopilot::RegisterScriptCommands() {
  engine::ScriptRunner::Register("autopilot", [](const engine::ScriptCall& call) {
    if (call.args.size() != 1 || (call.args[0] != "on" && call.args[0] != "off" && call.args[0] != "human")) {
      return engine::ScriptResult::Malformed("autopilot on|off|human");
    }
    Engage(call.args[0] != "off", call.args[0] == "human" ? Pace::Human : Pace::Racer);
    return engine::ScriptResult::Ok();
  });
}

engine::CarController* Autopilot::Car() const {
  GameManager* run = GameManager::Instance();
  return run && run->vehicle ? run->vehicle->GetComponent<engine::CarController>() : nullptr;
}

bool Autopilot::Driving() const {
  const GameManager* run = GameManager::Instance();
  return run && !run->isPaused && !run->isLevelComplete && engine::Time::timeScale() > 0;
}

void Autopilot::TakeHold(engine::CarController& car) {
  if (held_.Get() == &car) return;
  LetGo();
  held_ = engine::Ref<engine::CarController>(&car);
  car.externalController = true;
  // The chase camera follows player-driven cars by itself; this one it is told.
  GameManager* run = GameManager::Instance();
  if (engine::ChaseCamera* camera = run ? run->chaseCamera.Get() : nullptr; camera && !camera->target) {
    camera->target = held_;
    camera_ = engine::Ref<engine::ChaseCamera>(camera);
  }
}

void Autopilot::LetGo() {
  if (engine::CarController* car = held_.Get()) {
    car->externalController = false;
    car->input = {};
  }
  if (engine::ChaseCamera* camera = camera_.Get(); camera && camera->target == held_) camera->target.Reset();
  held_.Reset();
  camera_.Reset();
  input_ = {};
}

void Autopilot::OnDisable() { LetGo(); }

bool Autopilot::FindWaypoints() {
  if (waypoints.size() < 2 && courseLine && !lineAsked_) {
    lineAsked_ = true;
    waypoints = courseLine();
  }
  if (waypoints.size() < 2) return false;
  if (distances_.size() != waypoints.size()) {
    distances_.assign(waypoints.size(), 0.0f);
    for (size_t i = 1; i < waypoints.size(); ++i) {
      distances_[i] = distances_[i - 1] + glm::length(waypoints[i].position - waypoints[i - 1].position);
    }
    segment_ = 0;
    along_ = 0;
  }
  return true;
}

void Autopilot::Track(const Vector3& position) {
  const int last = static_cast<int>(waypoints.size()) - 2;
  int best = segment_;
  float bestT = 0;
  float bestDistance = 1e30f;
  for (int k = segment_; k <= std::min(last, segment_ + kSearchSegments); ++k) {
    if (distances_[static_cast<size_t>(k)] > along_ + kSearchMetres) break;
    float t = 0;
    const float d = SegmentDistance(position, waypoints[static_cast<size_t>(k)].position,
                                    waypoints[static_cast<size_t>(k) + 1].position, t);
    if (d < bestDistance) {
      bestDistance = d;
      best = k;
      bestT = t;
    }
  }
  segment_ = best;
  const auto k = static_cast<size_t>(best);
  along_ = distances_[k] + (distances_[k + 1] - distances_[k]) * bestT;
}

Vector3 Autopilot::PointAhead(float distance) const {
  const float target = along_ + distance;
  const size_t n = waypoints.size();
  for (size_t i = static_cast<size_t>(segment_); i + 1 < n; ++i) {
    if (distances_[i + 1] >= target) {
      const float span = std::max(distances_[i + 1] - distances_[i], 1e-4f);
      const float t = (target - distances_[i]) / span;
      return waypoints[i].position + (waypoints[i + 1].position - waypoints[i].position) * t;
    }
  }
  // Past the last waypoint: on along the last segment, through the finish.
  const Vector3 a = waypoints[n - 2].position;
  const Vector3 b = waypoints[n - 1].position;
  const Vector3 dir = glm::length(b - a) > 1e-4f ? glm::normalize(b - a) : Vector3(0, 0, 1);
  return b + dir * (target - distances_[n - 1]);
}

float Autopilot::CornerSpeed(int waypoint) const {
  const auto i = static_cast<size_t>(waypoint);
  float limit = waypoints[i].speed > 0 ? waypoints[i].speed : 1e6f;
  if (i == 0 || i + 1 >= waypoints.size()) return limit;
  const Vector3& a = waypoints[i - 1].position;
  const Vector3& b = waypoints[i].position;
  const Vector3& c = waypoints[i + 1].position;
  const float turn = TurnAngle(a, b, c);
  if (turn > 1e-3f) {
    // Points along an arc: the heading turns by spacing / radius at each.
    const float spacing = 0.5f * (glm::length(Flat(b - a)) + glm::length(Flat(c - b)));
    const float radius = spacing / turn;
    limit = std::min(limit, std::sqrt(lateralGrip * (human_ ? humanGrip : 1.0f) * radius) * kKmh);
  }
  return limit;
}

float Autopilot::SpeedPlan(float speedMs) const {
  const float braking = std::max(this->braking * (human_ ? humanBraking : 1.0f), 0.5f);
  const float reach = speedMs * speedMs / (2 * braking) + 40;
  float plan = 1e6f;
  for (size_t i = static_cast<size_t>(segment_); i < waypoints.size(); ++i) {
    const float ahead = distances_[i] - along_;
    if (ahead > reach) break;
    const float limit = CornerSpeed(static_cast<int>(i)) / kKmh;
    const float allowed = std::sqrt(limit * limit + 2 * braking * std::max(ahead, 0.0f));
    plan = std::min(plan, allowed);
  }
  return plan * kKmh;
}

float Autopilot::StraightAhead() const {
  const size_t n = waypoints.size();
  for (size_t i = static_cast<size_t>(segment_) + 1; i + 1 < n; ++i) {
    const Vector3& a = waypoints[i - 1].position;
    const Vector3& b = waypoints[i].position;
    const Vector3& c = waypoints[i + 1].position;
    if (TurnAngle(a, b, c) > kStraightTurn || std::fabs(Climb(b, c) - Climb(a, b)) > kStraightClimb) {
      return distances_[i] - along_;
    }
  }
  return 1e6f;
}

bool Autopilot::Boost(const engine::CarController& car, float speedKmh, float steer, float dt) {
  sinceBoost_ += dt;
  // The boost's torque lifts the nose: a wheel off the road ends it.
  const bool planted = car.groundedWheels() == static_cast<int>(car.wheels.size());
  const float straight = StraightAhead();
  const float wanted = human_ ? humanBoostStraight : boostStraight;
  if (input_.boost) {
    const bool keep = planted && plannedSpeed_ > speedKmh + 5 && std::fabs(steer) < 2 * boostMaxSteer &&
                      straight >= wanted * 0.5f;
    if (!keep) sinceBoost_ = 0;
    return keep;
  }
  // A press sets the car's speed to the nitro push, so it is worth it only
  // below that speed; and not again straight after letting go.
  return planted && sinceBoost_ >= boostPause && speedKmh > 20 && speedKmh < boostBelowSpeed &&
         plannedSpeed_ > speedKmh + 20 && std::fabs(steer) < boostMaxSteer && straight >= wanted;
}

engine::DriveInput Autopilot::Steer(engine::CarController& car, float dt) {
  engine::DriveInput in;
  const engine::Rigidbody* body = car.body();
  const Vector3 position = body->position();
  const engine::Quaternion rotation = body->rotation();
  Track(position);

  const float speedMs = std::fabs(car.forwardSpeed()) / kKmh;
  const float lookAhead = std::clamp(minLookAhead + speedMs * lookAheadPerSpeed, minLookAhead, maxLookAhead);
  const Vector3 local = glm::inverse(rotation) * (PointAhead(lookAhead) - position);

  // Pure pursuit: the arc through the point ahead, as a steering angle.
  float wheelBase = 2.6f;
  float front = 0, rear = 0;
  int fronts = 0, rears = 0;
  for (const engine::CarWheel& w : car.wheels) {
    (w.steer ? front : rear) += w.position.z;
    (w.steer ? fronts : rears) += 1;
  }
  if (fronts > 0 && rears > 0) wheelBase = std::fabs(front / fronts - rear / rears) * car.transform()->lossyScale().z;
  float steer = 0;
  const float reach2 = local.x * local.x + local.z * local.z;
  if (local.z <= 0.5f) {
    steer = local.x >= 0 ? 1.0f : -1.0f;  // the line is behind: turn round
  } else if (reach2 > 1e-4f) {
    const float angle = std::atan(2 * local.x * wheelBase / reach2) * kDegrees;
    const float narrowing =
        car.highSpeedSteerAngleAtSpeed > 0 ? std::clamp(car.speed() / car.highSpeedSteerAngleAtSpeed, 0.0f, 1.0f) : 1.0f;
    const float lock = car.steerAngle + (car.highSpeedSteerAngle - car.steerAngle) * narrowing;
    steer = std::clamp(angle / std::max(lock, 1.0f), -1.0f, 1.0f);
  }

  const float speedKmh = car.forwardSpeed();
  plannedSpeed_ = SpeedPlan(speedMs);
  const bool airborne = car.groundedWheels() == 0;
  in.steer = airborne ? 0.0f : steer;
  if (speedKmh > plannedSpeed_ + speedMargin) {
    in.brake = std::clamp((speedKmh - plannedSpeed_) / 20.0f, 0.3f, 1.0f);
  } else {
    in.throttle = 1;
  }
  in.boost = Boost(car, speedKmh, steer, dt);

  // Stuck against something: back out with the wheels turned the other way.
  if (reverseFor_ > 0) {
    reverseFor_ -= dt;
    in = {};
    in.brake = 1;
    in.steer = -steer;
    stuckFor_ = 0;
  } else if (std::fabs(speedKmh) < stuckSpeed && !airborne) {
    stuckFor_ += dt;
    if (stuckFor_ >= stuckSeconds) reverseFor_ = reverseSeconds;
  } else {
    stuckFor_ = 0;
  }
  return human_ ? Humanise(in, dt) : in;
}

engine::DriveInput Autopilot::Humanise(const engine::DriveInput& wish, float dt) {
  const auto delay = static_cast<size_t>(std::lround(humanReaction / std::max(dt, 1e-3f)));
  reaction_.push_back(wish);
  if (reaction_.size() > delay + 1) reaction_.erase(reaction_.begin());
  engine::DriveInput in = reaction_.front();
  // Hands that aim a little past the line's steer, and get there at a rate:
  // late and a little too far, then back.
  const float aim = std::clamp(in.steer * humanOvershoot, -1.0f, 1.0f);
  const float step = humanSteerRate * dt;
  hands_ += std::clamp(aim - hands_, -step, step);
  in.steer = hands_;
  if (in.throttle > 0 && std::fabs(hands_) > humanLiftSteer) in.throttle = std::min(in.throttle, humanLiftThrottle);
  return in;
}

void Autopilot::FixedUpdate() {
  engine::CarController* car = Car();
  if (!Engaged() || !car || !car->body()) {
    LetGo();
    return;
  }
  TakeHold(*car);
  human_ = CurrentPace() == Pace::Human;
  if (!FindWaypoints()) {
    input_ = {};
  } else if (Driving()) {
    input_ = Steer(*car, engine::Time::fixedDeltaTime());
  } else {
    const GameManager* run = GameManager::Instance();
    input_ = {};
    if (run && run->isLevelComplete) input_.brake = 1;
    stuckFor_ = 0;
  }
  car->input = input_;
}

}  // namespace game
