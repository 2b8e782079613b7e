/*
 * Works out where roads, inclines, hurdles, zones and decorations lie from the fields of a piece
 * alone, keeping no state between calls. The road methods share one mapping: a place (along,
 * across) becomes a flat local point, gains its height and is then moved to course space.
 * RoadCoordinates runs the flat part backwards, and SurfaceHeight relies on it to answer height
 * queries, while Extent samples the forward direction for its box. A change to one direction must
 * be matched in the other.
 */
#include "game/content/course/CourseGeometry.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using engine::Vector3;
constexpr float kPi = 3.14159265358979f;
constexpr float kRadians = kPi / 180.0f;

bool Turns(const CoursePiece& road) { return road.shape == RoadShape::Curve || road.shape == RoadShape::Bank; }
// +1 when the centre of the turn lies on the local +X side, -1 when it lies on -X. Multiplying by
// it lets one formula serve both directions.
float Side(const CoursePiece& road) { return road.angle >= 0 ? 1.0f : -1.0f; }
// Runs 0, 0.5, 1 at t = 0, 0.5, 1 with no gradient at either end; the gradient peaks at 1.5 in the
// middle.
float Smooth(float t) { return t * t * (3 - 2 * t); }

// A point of the piece's own space from a place on a road, before the
// height is added.
Vector3 RoadLocal(const CoursePiece& road, float along, float across) {
  if (!Turns(road)) return {across, 0, along};
  const float side = Side(road);
  // Angle travelled round the centre. With radius 50 and a positive 90 degree turn, along = 78.5
  // gives phi = pi/2 and the centre line ends at x = 50, z = 50; across = 5 is on the inner side,
  // so r = 45 and z = 45.
  const float phi = along / road.radius;
  const float r = road.radius - side * across;  // from the centre of the turn
  return {side * (road.radius - r * std::cos(phi)), 0, r * std::sin(phi)};
}

}  // namespace

bool CourseGeometry::IsSurface(const CoursePiece& piece) {
  return piece.type == CoursePieceType::Road || piece.type == CoursePieceType::Ramp ||
         piece.type == CoursePieceType::Landing;
}

float CourseGeometry::RoadLength(const CoursePiece& road) {
  return Turns(road) ? road.radius * std::fabs(road.angle) * kRadians : road.length;
}

float CourseGeometry::RoadHeight(const CoursePiece& road, float along, float across) {
  const float length = RoadLength(road);
  // Places before the start or past the end take the height of that end, and a road of no length
  // is treated as its start, which avoids dividing by 0.
  const float t = length > 0 ? std::clamp(along / length, 0.0f, 1.0f) : 0.0f;
  switch (road.shape) {
    case RoadShape::Straight:
    case RoadShape::Curve:
      return 0;
    case RoadShape::Slope:
      return road.rise * Smooth(t);
    case RoadShape::Bank: {
      // Tipped up about the inner edge.
      const float fromInner = road.width * 0.5f - Side(road) * across;
      // Halfway along, the sine is 1 and the full bank applies: width 10 and bank 20 put the outer
      // edge at 10 * tan(20) = 3.64 and the centre line at 1.82.
      return fromInner * std::tan(road.bank * kRadians * std::sin(kPi * t));
    }
  }
  return 0;
}

Vector3 CourseGeometry::RoadLocalPoint(const CoursePiece& road, float along, float across) {
  Vector3 local = RoadLocal(road, along, across);
  local.y = RoadHeight(road, along, across);
  return local;
}

Vector3 CourseGeometry::RoadPoint(const CoursePiece& road, float along, float across) {
  return road.ToCourse(RoadLocalPoint(road, along, across));
}

Vector3 CourseGeometry::RoadForward(const CoursePiece& road, float along) {
  Vector3 local{0, 0, 1};
  if (Turns(road)) {
    const float phi = along / road.radius;
    local = {Side(road) * std::sin(phi), 0, std::cos(phi)};
  }
  return road.Rotation() * local;
}

bool CourseGeometry::RoadCoordinates(const CoursePiece& road, float x, float z, float& along, float& across) {
  // Roads turn about the vertical only, so local x and z do not depend on the y passed in; the
  // road's own height will do.
  const Vector3 local = road.ToLocal({x, road.position.y, z});
  const float half = road.width * 0.5f;
  if (!Turns(road)) {
    along = local.z;
    across = local.x;
    return along >= 0 && along <= road.length && std::fabs(across) <= half;
  }
  const float side = Side(road);
  const float dx = local.x - side * road.radius;
  // Measured from the centre of the turn, with 0 pointing at the road's start: there dx is -side *
  // radius, so the second argument is +radius and local.z is 0.
  float phi = std::atan2(local.z, -side * dx);
  // At 225 degrees round a long turn atan2 gives -135, which becomes 225 again. A point just
  // behind the start wraps to nearly 360 instead and is refused below, because the loader caps
  // turns at 270.
  if (phi < 0) phi += 2 * kPi;  // turns of more than half a circle
  const float r = std::sqrt(dx * dx + local.z * local.z);
  along = phi * road.radius;
  across = side * (road.radius - r);
  return phi >= 0 && phi <= std::fabs(road.angle) * kRadians && std::fabs(across) <= half;
}

Vector3 CourseGeometry::RoadEndPosition(const CoursePiece& road) { return RoadPoint(road, RoadLength(road), 0); }

// The sum is not wrapped: a yaw of 300 and an angle of 90 give 390.
float CourseGeometry::RoadEndYaw(const CoursePiece& road) { return road.rotation.y + (Turns(road) ? road.angle : 0); }

float CourseGeometry::InclineHeight(const CoursePiece& piece, float along) {
  // Divides without a test for 0, relying on the loader to demand a length of at least 2 for ramps
  // and landings.
  const float t = std::clamp(along / piece.length, 0.0f, 1.0f);
  return piece.height * (piece.type == CoursePieceType::Landing ? 1 - t : t);
}

Vector3 CourseGeometry::RampLip(const CoursePiece& ramp) { return ramp.ToCourse({0, ramp.height, ramp.length}); }

float CourseGeometry::InclineDegrees(const CoursePiece& piece) { return std::atan2(piece.height, piece.length) / kRadians; }

// `height` is written only when the result is true, so callers must test the result first.
bool CourseGeometry::SurfaceHeight(const CoursePiece& piece, float x, float z, float& height) {
  if (piece.type == CoursePieceType::Road) {
    float along, across;
    if (!RoadCoordinates(piece, x, z, along, across)) return false;
    height = piece.position.y + RoadHeight(piece, along, across);
    return true;
  }
  if (piece.type == CoursePieceType::Ramp || piece.type == CoursePieceType::Landing) {
    const Vector3 local = piece.ToLocal({x, piece.position.y, z});
    if (local.z < 0 || local.z > piece.length || std::fabs(local.x) > piece.width * 0.5f) return false;
    height = piece.position.y + InclineHeight(piece, local.z);
    return true;
  }
  return false;
}

Vector3 CourseGeometry::HurdleSize(HurdleKind kind) {
  switch (kind) {
    case HurdleKind::Barrier: return {3.0f, 1.1f, 0.6f};
    case HurdleKind::Cone: return {0.6f, 0.9f, 0.6f};
    case HurdleKind::Crate: return {1.4f, 1.4f, 1.4f};
  }
  return {1, 1, 1};
}

float CourseGeometry::DecorationRadius(const CoursePiece& d) {
  float r = 0;
  switch (d.decorationKind) {
    case DecorationKind::Tree: r = 2.2f; break;
    case DecorationKind::Pine: r = 1.8f; break;
    case DecorationKind::Palm: r = 1.5f; break;
    case DecorationKind::Cactus: r = 0.9f; break;
    case DecorationKind::Rock: r = 2.0f; break;
    case DecorationKind::Bush: r = 1.2f; break;
    case DecorationKind::Windmill: r = 2.5f; break;
    case DecorationKind::Billboard: r = 4.5f; break;
    case DecorationKind::Flag: r = 0.4f; break;
    case DecorationKind::Lamp: r = 0.4f; break;
    case DecorationKind::Grandstand: r = 9.0f; break;
    case DecorationKind::Chevron: r = 1.2f; break;
    case DecorationKind::Tyres: r = 1.0f; break;
    case DecorationKind::Snowman: r = 1.0f; break;
    case DecorationKind::Parasol: r = 2.2f; break;
    case DecorationKind::Haybale: r = 1.2f; break;
    case DecorationKind::Tower: r = 6.0f; break;
    case DecorationKind::Balloon:
    case DecorationKind::Jet: r = 0; break;
  }
  return r * d.scale;
}

// Boosters, fail zones and free triggers are centred on their position. Finish and nitro boxes
// stand on it, so their centre is lifted by half their height.
void CourseGeometry::ZoneBox(const CoursePiece& zone, Vector3& centre, Vector3& size) {
  centre = Vector3(0);
  size = zone.size;
  if (zone.type == CoursePieceType::Finish) {
    size = {zone.width, 6, 4};
    centre = {0, 3, 0};
  } else if (zone.type == CoursePieceType::Nitro) {
    size = {3, 3, 3};
    centre = {0, 1.5f, 0};
  }
}

bool CourseGeometry::InZone(const CoursePiece& zone, const Vector3& point, float margin) {
  Vector3 centre, size;
  ZoneBox(zone, centre, size);
  // In the zone's own space the box has level, square sides, so a turned zone needs no more than a
  // comparison on each axis.
  const Vector3 d = glm::abs(zone.ToLocal(point) - centre);
  const Vector3 half = size * 0.5f + Vector3(margin);
  return d.x <= half.x && d.y <= half.y && d.z <= half.z;
}

Vector3 CourseGeometry::HurdleFootprint(const CoursePiece& hurdle) {
  const Vector3 size = HurdleSize(hurdle.hurdleKind);
  // Slide is added once although the hurdle moves both ways, so it counts as the whole travel,
  // centred on the position: a barrier with slide 4 covers 7 by 0.6.
  if (hurdle.spin == 0 && hurdle.swing == 0) return {size.x + hurdle.slide, size.y, size.z};
  // A spinner (or a swinger) sweeps at most the disc its corners draw: the
  // square round it, along the whole of its slide.
  const float reach = std::sqrt(size.x * size.x + size.z * size.z);
  // A spinning barrier has reach sqrt(9 + 0.36) = 3.06, the diameter of the disc.
  return {reach + hurdle.slide, size.y, reach};
}

bool CourseGeometry::InHurdle(const CoursePiece& hurdle, const Vector3& point, float margin) {
  const Vector3 size = HurdleFootprint(hurdle);
  const Vector3 local = hurdle.ToLocal(point);
  // The height test runs from 0, not from minus half, because a hurdle stands on its position
  // while x and z are centred on it.
  return std::fabs(local.x) <= size.x * 0.5f + margin && std::fabs(local.z) <= size.z * 0.5f + margin &&
         local.y >= -margin && local.y <= size.y + margin;
}

float CourseGeometry::HurdleDistance(const CoursePiece& hurdle, float x, float z) {
  const Vector3 size = HurdleFootprint(hurdle);
  const Vector3 local = hurdle.ToLocal({x, hurdle.position.y, z});
  // Each axis counts only the part beyond the box, so a point beside a face gets the straight gap
  // and one off a corner the diagonal.
  const float dx = std::max(std::fabs(local.x) - size.x * 0.5f, 0.0f);
  const float dz = std::max(std::fabs(local.z) - size.z * 0.5f, 0.0f);
  return std::sqrt(dx * dx + dz * dz);
}

engine::Bounds CourseGeometry::Extent(const CoursePiece& p) {
  // Starts as an empty box at the position, so the position itself is always inside the result.
  engine::Bounds box(p.position, Vector3(0));
  auto add = [&](const Vector3& local) { box.Encapsulate(p.ToCourse(local)); };
  switch (p.type) {
    case CoursePieceType::Road: {
      const float length = RoadLength(p);
      // Keeps samples at most 4 m apart: a 10 m road gets 3 steps. The minimum of 2 gives a short
      // road a sample at its middle, where a bank is highest.
      const int steps = std::max(2, static_cast<int>(length / 4.0f) + 1);
      for (int i = 0; i <= steps; ++i) {
        const float along = length * static_cast<float>(i) / static_cast<float>(steps);
        for (float across : {-p.width * 0.5f, 0.0f, p.width * 0.5f}) box.Encapsulate(RoadPoint(p, along, across));
      }
      break;
    }
    case CoursePieceType::Ramp:
    case CoursePieceType::Landing:
      for (float x : {-p.width * 0.5f, p.width * 0.5f}) {
        for (float z : {0.0f, p.length}) add({x, 0, z}), add({x, p.height, z});
      }
      break;
    case CoursePieceType::Booster:
    case CoursePieceType::Fail:
    case CoursePieceType::FreeTrigger:
      // Each bit of i picks the sign on one axis, so the eight values visit the eight corners; i =
      // 5 is +x, -y, +z.
      for (int i = 0; i < 8; ++i) add({(i & 1 ? 0.5f : -0.5f) * p.size.x, (i & 2 ? 0.5f : -0.5f) * p.size.y,
                                       (i & 4 ? 0.5f : -0.5f) * p.size.z});
      break;
    case CoursePieceType::Hurdle: {
      const Vector3 s = HurdleFootprint(p);
      for (int i = 0; i < 8; ++i) add({(i & 1 ? 0.5f : -0.5f) * s.x, i & 2 ? s.y : 0.0f, (i & 4 ? 0.5f : -0.5f) * s.z});
      break;
    }
    case CoursePieceType::Coins:
      // One point is enough, as the box already holds the first coin's place: 5 coins at spacing 3
      // reach z = 12, and the arc sets the top.
      add({0, p.arc, static_cast<float>(std::max(p.count - 1, 0)) * p.spacing});
      break;
    case CoursePieceType::Finish:
      // Wider and taller than the trigger box in ZoneBox, by 1 m at each side and on top.
      add({-p.width * 0.5f - 1, 0, -2}), add({p.width * 0.5f + 1, 7, 2});
      break;
    case CoursePieceType::Nitro:
      add({-1.5f, 0, -1.5f}), add({1.5f, 3, 1.5f});
      break;
    case CoursePieceType::Decoration: {
      // The minimum of 1 gives flying decorations, whose radius is 0, a box of 2 by 4 by 2 instead
      // of a single point.
      const float r = std::max(DecorationRadius(p), 1.0f);
      add({-r, 0, -r}), add({r, 4 * r, r});
      break;
    }
  }
  return box;
}

}  // namespace game
