#pragma once
// Meshes and collision shapes of what vehicles drive on, in each piece's own
// space, from CourseGeometry: roads with their markings and the embankment
// down to the ground, ramps (orange, to launch from) and landings (blue, to
// come down on), and the ground around the course. Markings are drawn a
// little above the road and are not part of the collision shape, so the
// wheels feel one smooth surface.
#include <memory>

#include "engine/core/Color.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "game/content/course/CoursePiece.h"

namespace game {

class CourseSurfaceMesh {
 public:
  struct Shape {
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::CollisionMesh> collision;
  };

  static Shape Road(const CoursePiece& road);
  static Shape Incline(const CoursePiece& rampOrLanding);
  // A grid over `area` (course space, at y = 0) in shades of `color`.
  static std::shared_ptr<engine::Mesh> Ground(const engine::Bounds& area, const engine::Color& color);
};

}  // namespace game
