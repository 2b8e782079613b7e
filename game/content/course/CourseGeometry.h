#pragma once
// Where the pieces of a course put their surfaces, worked out once for both
// the builder (which makes the meshes and colliders from it) and the
// validator (which drives the waypoint line and the stunts over it), so the
// two can never disagree. Positions are in course space, y up.
//
// A road starts level at its position, heading along its local +Z. Its
// surface is described by `along` (metres down the centre line) and
// `across` (metres to the right of it). A slope rises on a smooth S, so it
// meets level road at both ends; a bank tips the road up from its inner edge
// by the bank angle times sin(pi * along / length), level at both ends. A
// ramp rises straight from 0 at its near end to its height at the far end (the
// lip); a landing falls straight from its height to 0.
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "game/content/course/CoursePiece.h"

namespace game {

class CourseGeometry {
 public:
  // Roads, ramps and landings carry vehicles.
  static bool IsSurface(const CoursePiece& piece);
  // Course-space height of the piece's top at (x, z), when the point is on it.
  static bool SurfaceHeight(const CoursePiece& piece, float x, float z, float& height);

  // ---- roads ---------------------------------------------------------
  static float RoadLength(const CoursePiece& road);
  // Height above the road's start at a place on it.
  static float RoadHeight(const CoursePiece& road, float along, float across);
  static engine::Vector3 RoadPoint(const CoursePiece& road, float along, float across);
  // The same in the road's own space.
  static engine::Vector3 RoadLocalPoint(const CoursePiece& road, float along, float across);
  // Unit, level heading of the centre line.
  static engine::Vector3 RoadForward(const CoursePiece& road, float along);
  // Where (x, z) lies on the road; false when it is off it.
  static bool RoadCoordinates(const CoursePiece& road, float x, float z, float& along, float& across);
  // Where the next piece starts: the end of the centre line and the heading there.
  static engine::Vector3 RoadEndPosition(const CoursePiece& road);
  static float RoadEndYaw(const CoursePiece& road);

  // ---- ramps and landings --------------------------------------------
  // Height above the piece's base `along` metres from its near end.
  static float InclineHeight(const CoursePiece& piece, float along);
  // Ramp: the middle of the lip and the climb angle (degrees).
  static engine::Vector3 RampLip(const CoursePiece& ramp);
  static float InclineDegrees(const CoursePiece& piece);

  // ---- solid things --------------------------------------------------
  // A hurdle's box, standing on its position.
  static engine::Vector3 HurdleSize(HurdleKind kind);
  // The ground a hurdle may cover, in its own space: its size, or for a
  // spinner or swinger the square round the disc it sweeps; stretched along
  // its x by its slide.
  static engine::Vector3 HurdleFootprint(const CoursePiece& hurdle);
  // What a standing decoration takes up around its position (0: it flies).
  static float DecorationRadius(const CoursePiece& decoration);

  // The trigger box of a zone (booster, fail, free trigger, finish, nitro)
  // in the piece's own space: its centre and size.
  static void ZoneBox(const CoursePiece& zone, engine::Vector3& centre, engine::Vector3& size);
  // Whether a course-space point is in the zone's box grown by `margin`.
  static bool InZone(const CoursePiece& zone, const engine::Vector3& point, float margin = 0);
  // Whether a point is in a hurdle's solid box grown by `margin`.
  static bool InHurdle(const CoursePiece& hurdle, const engine::Vector3& point, float margin = 0);
  // Distance across the ground from a point to a hurdle's box (0 inside).
  static float HurdleDistance(const CoursePiece& hurdle, float x, float z);

  // Box around the piece in course space.
  static engine::Bounds Extent(const CoursePiece& piece);
  static constexpr float kCoinRadius = 0.9f;
};

}  // namespace game
