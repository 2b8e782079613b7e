#pragma once
// A driver for tests, benchmarks and --autopilot: it drives the run's
// vehicle along the course's waypoints through the car's DriveInput, as any
// driver does. Full throttle by default; it brakes down to what the coming
// bends (and the speeds the course advises) allow, holds the boost on long
// straights, and backs out when it has got stuck. It drives only while the
// run is running: not during the count-in, a pause, or after the finish.
//
// The switch is world-wide and outlives scene loads, so one --autopilot
// drives every run of the session; the script command "autopilot on|off"
// flips it. Switched off, the car goes back to the player's controls.
//
// Two paces: the racer's perfect line, and a careful person's, whose clean
// run sets a level's star time: it reacts a little late, steers past the
// line and back, lifts off in bends, takes them slower, and boosts only on
// long straights.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/vehicle/DriveInput.h"

namespace engine {
class CarController;
class ChaseCamera;
}  // namespace engine

namespace game {

class Autopilot : public engine::Behaviour {
 public:
  struct Waypoint {
    engine::Vector3 position{0};
    // km/h the course advises here; 0 leaves it to the bends.
    float speed = 0;
  };

  enum class Pace { Racer, Human };

  static bool Engaged();
  static void Engage(bool on, Pace pace = Pace::Racer);
  static Pace CurrentPace();
  // "autopilot on|off|human".
  static void RegisterScriptCommands();

  // The line to follow, in world space. When empty it is asked once of
  // courseLine, which the scene points at the run's course.
  std::vector<Waypoint> waypoints;
  std::function<std::vector<Waypoint>()> courseLine;

  // ---- tuning ---------------------------------------------------------------
  float minLookAhead = 7;        // metres
  float lookAheadPerSpeed = 0.55f;  // metres per m/s
  float maxLookAhead = 24;
  float lateralGrip = 7.5f;      // m/s^2 the bends are taken at
  float braking = 7;             // m/s^2 the speed plan counts on
  float speedMargin = 4;         // km/h over the plan before braking
  float boostStraight = 90;      // metres of straight ahead for a boost
  float boostMaxSteer = 0.12f;   // steer at most while boosting
  float boostBelowSpeed = 100;   // km/h; a press brings the car to the nitro push's speed
  float boostPause = 1;          // seconds after a boost before the next
  float stuckSpeed = 3;          // km/h
  float stuckSeconds = 1.5f;
  float reverseSeconds = 1.2f;

  // ---- the human pace, on top of the above ------------------------------------
  float humanReaction = 0.1f;       // seconds before the hands follow the eyes
  float humanOvershoot = 1.1f;      // steering past what the line needs...
  float humanSteerRate = 5;         // ...by hands that move this much a second
  float humanGrip = 0.8f;           // of lateralGrip, in bends
  float humanBraking = 0.8f;        // of braking, in the speed plan
  float humanLiftSteer = 0.3f;      // steer beyond which the throttle is eased...
  float humanLiftThrottle = 0.6f;   // ...to this
  float humanBoostStraight = 160;   // metres of straight ahead for a boost

  // What the autopilot asks this step (also while not driving: all zero).
  const engine::DriveInput& lastInput() const { return input_; }
  int nextWaypoint() const { return segment_ + 1; }
  float plannedSpeed() const { return plannedSpeed_; }

 protected:
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  engine::CarController* Car() const;
  bool Driving() const;
  void TakeHold(engine::CarController& car);
  void LetGo();
  bool FindWaypoints();
  void Track(const engine::Vector3& position);
  // The point `distance` metres along the line from the car's place on it.
  engine::Vector3 PointAhead(float distance) const;
  // Fastest speed (km/h) the line allows from here on, given the braking.
  float SpeedPlan(float speedMs) const;
  float CornerSpeed(int waypoint) const;  // km/h
  float StraightAhead() const;             // metres
  engine::DriveInput Steer(engine::CarController& car, float dt);
  // The racer's wish as a careful person carries it out.
  engine::DriveInput Humanise(const engine::DriveInput& wish, float dt);
  bool Boost(const engine::CarController& car, float speedKmh, float steer, float dt);

  std::vector<float> distances_;  // metres along the line to each waypoint
  int segment_ = 0;               // the car is between waypoints segment_ and segment_ + 1
  float along_ = 0;               // metres along the line
  float plannedSpeed_ = 0;
  float stuckFor_ = 0;
  float reverseFor_ = 0;
  float sinceBoost_ = 1e6f;
  bool lineAsked_ = false;
  bool human_ = false;
  std::vector<engine::DriveInput> reaction_;  // the last wishes, oldest first
  float hands_ = 0;                           // where the steering is
  engine::DriveInput input_;
  engine::Ref<engine::CarController> held_;
  engine::Ref<engine::ChaseCamera> camera_;
};

}  // namespace game
