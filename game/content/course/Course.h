#pragma once
// The root of a built course. Its first child marks where the vehicle starts
// and its second where the finish camera stands; it tells the gameplay code
// and the autopilot the driving line, the theme and the length, and puts
// the course's sky, light and fog into the scene when it is built there.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/content/course/CourseTheme.h"

namespace engine {
class Transform;
}

namespace game {

class Course : public engine::Behaviour {
 public:
  struct Waypoint {
    engine::Vector3 position{0};  // course space (the root's local space)
    float speed = 0;              // km/h advised there
  };

  std::string courseName;
  CourseTheme theme;
  std::vector<Waypoint> waypoints;
  float length = 0;  // metres along the waypoint line

  engine::Transform* startPoint() const;
  engine::Transform* finishCameraPoint() const;
  // The waypoints in world space, wherever the course was put.
  std::vector<Waypoint> WorldWaypoints() const;
  // Sky, ambient light and fog into the world's render settings.
  void ApplyTheme() const;

 protected:
  void Awake() override;
};

}  // namespace game
