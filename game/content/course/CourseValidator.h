#pragma once
// Checks that the default car can drive a course from its start to its end:
// the waypoint line stays on road (or flies a stunt), climbs no wall, keeps
// clear of hurdles, decorations, water and free triggers and ends in the
// finish; every hurdle leaves a lane; every stunt lands on road, far enough
// past the edge, softly enough, with road to run out on. A booster's stunt is
// flown at the level's booster speed (and a little slower and faster); a ramp
// that ends in a drop without a booster is jumped at the car's own speed, the
// one the line advises on the way up it (from a driver who lifted off to one
// who pressed NITRO and kept to the advice), so a line that advises too little
// for the gap is a fault. The flight is that of a point launched from the
// middle of the lip; the car's own physics is checked against it by the stunt
// tests.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/content/course/CourseData.h"

namespace game {

class CourseValidator {
 public:
  // One booster's stunt flown at one speed.
  struct Flight {
    int booster = -1;            // -1: a ramp jumped at the car's own speed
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
  // Speeds an unboosted ramp is jumped at, as factors of the speed the line
  // advises up it: from a driver who lifted off to one who pressed NITRO 20 m
  // before its foot (the push and the boost's engine take the car to about
  // one and a half times the advice there).
  static constexpr float kOwnSlowest = 0.8f;
  static constexpr float kOwnFastest = 1.6f;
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
  // Every stunt as meant: each booster's on its ramp at `boostSpeed`, each
  // unboosted ramp's that ends in a drop at the speed the line advises.
  static std::vector<Flight> Flights(const CourseData& course, float boostSpeed);
};

}  // namespace game
