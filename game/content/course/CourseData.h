#pragma once
// A course as its file describes it: the theme, where the vehicle starts,
// where the finish camera stands, the line an autopilot drives, and the
// pieces in the order the file lists them.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/content/course/CoursePiece.h"
#include "game/content/course/CourseTheme.h"

namespace game {

struct CourseData {
  struct Pose {
    engine::Vector3 position{0};
    engine::Vector3 rotation{0};  // Euler degrees
  };
  // A point of the driving line and the speed advised there (km/h).
  struct Waypoint {
    engine::Vector3 position{0};
    float speed = 0;
  };

  std::string name;
  CourseTheme theme;
  Pose start;
  Pose finishCamera;
  std::vector<Waypoint> waypoints;
  std::vector<CoursePiece> pieces;

  // Metres along the waypoint line, start to end.
  float Length() const;
};

}  // namespace game
