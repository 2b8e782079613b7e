#pragma once
// Checks that the default car can drive a course from its start to its end:
// the waypoint line stays on road (or flies a stunt), climbs no wall, keeps
// clear of hurdles, decorations, water and free triggers and ends in the
// finish; every hurdle leaves a lane; every ramp that ends in a drop carries a
// booster, and every booster's stunt, flown at the level's booster speed
// (and a little slower and faster), lands on road, far enough past the edge,
// softly enough, with road to run out on. The flight is that of a point
// launched from the middle of the lip; the car's own physics is checked
// against it by the stunt tests.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/content/course/CourseData.h"

namespace game {

class CourseValidator {
 public:
  // One booster's stunt flown at one speed.
  struct Flight {
    int booster = -1;
    int ramp = -1;
    float speed = 0;             // at the lip, m/s
    engine::Vector3 lip{0};
    engine::Vector3 touchdown{0};
    float seconds = 0;
    float normalSpeed = 0;       // into the surface at touchdown, m/s
    int landedOn = -1;           // piece index; -1 the ground or nowhere
    std::string problem;         // empty when it landed well
    std::vector<engine::Vector3> path;  // every 0.05 s
  };

  // Speeds flown, as factors of the booster speed.
  static constexpr float kSlowest = 0.9f;
  static constexpr float kFastest = 1.08f;
  // Softest landing the car takes without its chassis touching down (m/s).
  static constexpr float kMaxLandingSpeed = 11.0f;
  // The car leaves this much room on each side of the waypoint line.
  static constexpr float kClearance = 1.6f;
  // Width a hurdle and its neighbours must leave open across a road.
  static constexpr float kLane = 4.5f;

  // Every problem found, one message each ("easy_01.json: pieces entry 3
  // \"ramp\": ..."); empty when the course is drivable. `boostSpeed` is the
  // level's, in m/s.
  static std::vector<std::string> Check(const CourseData& course, float boostSpeed);
  // The part of Check that holds whatever the booster speed, quick enough for
  // start-up: every booster lies on a ramp, the start on the road.
  static std::vector<std::string> CheckPlacement(const CourseData& course);
  // The stunt of every booster on a ramp, at `boostSpeed` x `factor`.
  static std::vector<Flight> Flights(const CourseData& course, float boostSpeed, float factor = 1.0f);
};

}  // namespace game
