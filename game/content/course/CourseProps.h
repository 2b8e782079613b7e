#pragma once
// Meshes of everything on a course that is not road: hurdles, coins, the
// nitro canister, the finish gate, free-trigger portals, booster strips and
// the decorations. Each is painted with vertex colours, stands on its origin
// (y = 0 is the ground it stands on) and faces +Z; the shared ones are made
// once and kept.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "game/content/course/CoursePiece.h"

namespace game {

class CourseProps {
 public:
  static std::shared_ptr<engine::Mesh> Hurdle(HurdleKind kind);
  static std::shared_ptr<engine::Mesh> Coin();          // a disc facing +Z, centred
  static std::shared_ptr<engine::Mesh> Nitro();         // the canister, centred
  static std::shared_ptr<engine::Mesh> NitroRing();
  static std::shared_ptr<engine::Mesh> GatePosts(float width);
  static std::shared_ptr<engine::Mesh> Banner(float width);  // chequered, uvs repeat
  static std::shared_ptr<engine::Mesh> FinishLine(float width);
  static std::shared_ptr<engine::Mesh> PortalRing(float radius);
  static std::shared_ptr<engine::Mesh> PortalDisc(float radius);
  // The chevron strip on a booster's floor and the arch at its start.
  static std::shared_ptr<engine::Mesh> BoosterStrip(const engine::Vector3& size);
  static std::shared_ptr<engine::Mesh> BoosterArch(const engine::Vector3& size);
  static std::shared_ptr<engine::Mesh> WaterSurface(const engine::Vector3& size);

  // A decoration's still parts, in one of a few colourings.
  static std::shared_ptr<engine::Mesh> Decoration(DecorationKind kind, int variant);
  // The moving or glowing part some decorations have: the windmill's blades,
  // the billboard's poster, the lamp's light, the tower's windows. Null for the others.
  static std::shared_ptr<engine::Mesh> DecorationPart(DecorationKind kind);
  // Where that part sits on the decoration.
  static engine::Vector3 DecorationPartOffset(DecorationKind kind);
  static constexpr int kVariants = 3;
};

}  // namespace game
