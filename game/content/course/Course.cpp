/*
 * Gives gameplay the start, finish camera and driving line of a built course, finding the two
 * points by child order, and copies the theme into the render settings on Awake.
 */
#include "game/content/course/Course.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"

namespace game {

engine::Transform* Course::startPoint() const {
  return transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
}

engine::Transform* Course::finishCameraPoint() const {
  return transform()->childCount() > 1 ? transform()->GetChild(1) : nullptr;
}

std::vector<Course::Waypoint> Course::WorldWaypoints() const {
  std::vector<Waypoint> out = waypoints;
  // Works on the copy, so the stored waypoints stay in course space and a second call doesn't
  // transform them twice.
  for (Waypoint& w : out) w.position = transform()->TransformPoint(w.position);
  return out;
}

void Course::ApplyTheme() const {
  auto& look = engine::World::Current().Subsystem<engine::RenderSettings>();
  const CourseTheme::Sun sun = theme.SunFor();
  look.skyTopColor = theme.skyTop;
  look.skyHorizonColor = theme.skyHorizon;
  // 65% ground colour and 35% horizon.
  look.skyGroundColor = engine::Color::Lerp(theme.ground, theme.skyHorizon, 0.35f);
  look.ambientLight = sun.ambient;
  look.fog = theme.fog;
  look.fogMode = engine::FogMode::Linear;
  look.fogColor = theme.fogColor;
  look.fogStartDistance = theme.fogStart;
  look.fogEndDistance = theme.fogEnd;
}

void Course::Awake() { ApplyTheme(); }

}  // namespace game
