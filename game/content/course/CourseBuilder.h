#pragma once
// Builds a course's object tree from its data. The root carries the Course
// component and has, in this order: "StartPoint" (child 0, where the vehicle
// starts), "FinishCamera" (child 1), "Sun", "Ground" (a solid plane at
// y = 0 around the whole course), "Boundary" (a "Fail" catch volume under the
// ground, for a car that leaves the world) and then one object per piece, in
// the file's order, named "<index> <type>".
//
// The pieces carry the tags the gameplay code reacts to: triggers "Finish",
// "SpeedBooster", "Fail", "Nos" and "FreeTrigger", solid "Hurdle"s (their
// collider and first material on the same object); coins are trigger spheres
// tagged "Coin" with a CoinsController; roads are tagged "Road", ramps and
// landings "Ramp".
#include "game/content/course/CourseData.h"

namespace engine {
class GameObject;
}

namespace game {

class CourseBuilder {
 public:
  static engine::GameObject* Build(const CourseData& course);
  // How far the ground reaches past the pieces, and how far below it the
  // boundary catches a falling car.
  static constexpr float kGroundMargin = 250;
  static constexpr float kBoundaryDepth = 12;
};

}  // namespace game
