#pragma once
// Stand-ins for the level end screens: their screen names (Win, Revive), a
// title and a way on (back to the menu, the next level or another go), so a
// run can be won and failed; the screens themselves take their place.
#include "engine/core/Transform.h"

namespace game {

class GamePlayEndPanels {
 public:
  static void Build(engine::Transform* canvas);
};

}  // namespace game
