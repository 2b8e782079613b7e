#pragma once
// The materials every course shares, made on first use: most surfaces are
// painted by their meshes' vertex colours under one white lit material, so a
// whole course draws with a handful of materials. Textured ones (the booster
// chevrons, the finish chequers, billboards) scroll their texture offset.
// Hurdles take their renderer's own copy before they turn red, so sharing
// is safe.
#include <memory>

#include "engine/render/Material.h"

namespace game {

class CourseMaterials {
 public:
  static std::shared_ptr<engine::Material> Painted();       // lit, vertex colours
  static std::shared_ptr<engine::Material> Glow();          // unlit, vertex colours
  static std::shared_ptr<engine::Material> Water();
  static std::shared_ptr<engine::Material> BoosterStrip();  // scrolling chevrons
  static std::shared_ptr<engine::Material> Chequers();      // the finish banner
  static std::shared_ptr<engine::Material> Billboard();
  static std::shared_ptr<engine::Material> Portal();        // see-through glow
  // Hurdles' first material: a hit turns the hurdle's own copy red.
  static std::shared_ptr<engine::Material> Hurdle();
};

}  // namespace game
