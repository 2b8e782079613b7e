/*
 * Sums the straight gaps between neighbouring waypoints; fewer than two points give 0.
 */
#include "game/content/course/CourseData.h"

namespace game {

float CourseData::Length() const {
  float total = 0;
  for (size_t i = 1; i < waypoints.size(); ++i) total += glm::distance(waypoints[i - 1].position, waypoints[i].position);
  return total;
}

}  // namespace game
