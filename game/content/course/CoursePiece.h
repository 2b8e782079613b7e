#pragma once
// One authored piece of a course as its file gives it, placed in the
// course's space. Which fields matter depends on the type (and, for a road,
// on its shape); the loader sees to it that a piece has what its type needs
// and nothing else.
#include <string_view>

#include "engine/core/Math.h"

namespace game {

enum class CoursePieceType { Road, Ramp, Landing, Booster, Fail, Hurdle, Nitro, Coins, Finish, FreeTrigger, Decoration };
enum class RoadShape { Straight, Curve, Slope, Bank };
enum class RoadSurface { Asphalt, Dirt, Concrete };
enum class FailKind { Water, Catch };
enum class HurdleKind { Barrier, Cone, Crate };
enum class DecorationKind {
  Tree, Pine, Palm, Cactus, Rock, Bush, Windmill, Billboard, Flag, Lamp, Grandstand, Balloon, Jet, Chevron, Tyres,
  Snowman, Parasol, Haybale, Tower
};

struct CoursePiece {
  CoursePieceType type = CoursePieceType::Road;
  engine::Vector3 position{0};
  engine::Vector3 rotation{0};  // Euler degrees

  // Roads: every shape starts level, heading along +Z. Curves turn right
  // (towards +X) for a positive angle; a bank raises the outer edge, most
  // at the middle of the turn.
  RoadShape shape = RoadShape::Straight;
  RoadSurface surface = RoadSurface::Asphalt;
  float width = 0;
  float length = 0;  // straight, slope, ramp, landing
  float radius = 0;  // curve, bank: of the centre line
  float angle = 0;   // curve, bank: degrees
  float rise = 0;    // slope
  float bank = 0;    // bank: degrees at the middle of the turn
  float height = 0;  // ramp: at its far end; landing: at its near end

  engine::Vector3 size{0};  // booster, fail, free trigger: the box
  FailKind failKind = FailKind::Water;
  HurdleKind hurdleKind = HurdleKind::Barrier;
  DecorationKind decorationKind = DecorationKind::Tree;
  int count = 0;      // coins in the line
  float spacing = 0;  // between coins, along +Z
  float arc = 0;      // coins: height of the arch over the line
  float scale = 1;    // decoration
  float spin = 0;     // hurdle: degrees a frame it turns about its own up (0: it stands still)
  float slide = 0;    // hurdle: metres it slides to and fro along its own x, end to end
  float swing = 0;    // hurdle: degrees it swings to and fro either side of its heading
  float period = 0;   // hurdle that slides or swings: seconds of game time a cycle
  float phase = 0;    // hurdle that slides or swings: fraction of a cycle at the start

  engine::Quaternion Rotation() const { return engine::EulerDegrees(rotation); }
  // Course space from the piece's own.
  engine::Matrix4 Matrix() const;
  engine::Vector3 ToCourse(const engine::Vector3& local) const;
  engine::Vector3 ToLocal(const engine::Vector3& course) const;

  // The names the files use: "road", "free_trigger", "straight", "water"...
  static std::string_view Name(CoursePieceType type);
  static std::string_view Name(RoadShape shape);
  static std::string_view Name(RoadSurface surface);
  static std::string_view Name(FailKind kind);
  static std::string_view Name(HurdleKind kind);
  static std::string_view Name(DecorationKind kind);
};

}  // namespace game
