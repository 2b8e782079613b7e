/*
 * Converts points between a piece's own space and the course's, and gives the enum values the
 * words used in course files. The transforms use only position and rotation; the decoration's
 * scale field is not applied here. Every name is a string literal, so the returned views stay
 * valid for the whole run.
 */
#include "game/content/course/CoursePiece.h"

#include <glm/gtc/matrix_transform.hpp>

namespace game {

// The rotation acts first, about the piece's own origin, and the translation after it. Swapping
// the factors would swing the piece's position around the course's origin.
engine::Matrix4 CoursePiece::Matrix() const {
  return glm::translate(engine::Matrix4(1.0f), position) * glm::mat4_cast(Rotation());
}

// Gives the same point as Matrix() without building a matrix. With position (10, 0, 0) and a
// rotation that takes +Z to +X, local (0, 0, 2) becomes (12, 0, 0).
engine::Vector3 CoursePiece::ToCourse(const engine::Vector3& local) const { return position + Rotation() * local; }

// Undoes ToCourse in reverse order: the position comes off first, then the rotation is turned
// back.
engine::Vector3 CoursePiece::ToLocal(const engine::Vector3& course) const {
  return glm::inverse(Rotation()) * (course - position);
}

std::string_view CoursePiece::Name(CoursePieceType type) {
  switch (type) {
    case CoursePieceType::Road: return "road";
    case CoursePieceType::Ramp: return "ramp";
    case CoursePieceType::Landing: return "landing";
    case CoursePieceType::Booster: return "booster";
    case CoursePieceType::Fail: return "fail";
    case CoursePieceType::Hurdle: return "hurdle";
    case CoursePieceType::Nitro: return "nitro";
    case CoursePieceType::Coins: return "coins";
    case CoursePieceType::Finish: return "finish";
    case CoursePieceType::FreeTrigger: return "free_trigger";
    case CoursePieceType::Decoration: return "decoration";
  }
  // Reached only by a value outside the enum. The switch has no default, so compilers that warn
  // about unhandled enum values can point out a newly added type.
  return "?";
}

std::string_view CoursePiece::Name(RoadShape shape) {
  switch (shape) {
    case RoadShape::Straight: return "straight";
    case RoadShape::Curve: return "curve";
    case RoadShape::Slope: return "slope";
    case RoadShape::Bank: return "bank";
  }
  return "?";
}

std::string_view CoursePiece::Name(RoadSurface surface) {
  switch (surface) {
    case RoadSurface::Asphalt: return "asphalt";
    case RoadSurface::Dirt: return "dirt";
    case RoadSurface::Concrete: return "concrete";
  }
  return "?";
}

// Anything that is not Water reads as "catch", so a third kind would need its own case here.
std::string_view CoursePiece::Name(FailKind kind) { return kind == FailKind::Water ? "water" : "catch"; }

std::string_view CoursePiece::Name(HurdleKind kind) {
  switch (kind) {
    case HurdleKind::Barrier: return "barrier";
    case HurdleKind::Cone: return "cone";
    case HurdleKind::Crate: return "crate";
  }
  return "?";
}

// CourseProps::Decoration builds its cache keys from these names, so each kind needs a different
// one, or two kinds would share a mesh.
std::string_view CoursePiece::Name(DecorationKind kind) {
  switch (kind) {
    case DecorationKind::Tree: return "tree";
    case DecorationKind::Pine: return "pine";
    case DecorationKind::Palm: return "palm";
    case DecorationKind::Cactus: return "cactus";
    case DecorationKind::Rock: return "rock";
    case DecorationKind::Bush: return "bush";
    case DecorationKind::Windmill: return "windmill";
    case DecorationKind::Billboard: return "billboard";
    case DecorationKind::Flag: return "flag";
    case DecorationKind::Lamp: return "lamp";
    case DecorationKind::Grandstand: return "grandstand";
    case DecorationKind::Balloon: return "balloon";
    case DecorationKind::Jet: return "jet";
    case DecorationKind::Chevron: return "chevron";
    case DecorationKind::Tyres: return "tyres";
    case DecorationKind::Snowman: return "snowman";
    case DecorationKind::Parasol: return "parasol";
    case DecorationKind::Haybale: return "haybale";
    case DecorationKind::Tower: return "tower";
  }
  return "?";
}

}  // namespace game
