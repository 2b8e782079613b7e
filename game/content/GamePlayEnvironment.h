#pragma once
// The gameplay scene's environment: far hills all round, beyond every
// course's ground, built off; the level run switches it on once the course
// is there.
#include "engine/core/GameObject.h"

namespace game {

class GamePlayEnvironment {
 public:
  // The far hills stand this far from the origin; the driving camera sees
  // that far and more.
  static constexpr float kHillDistance = 3200;
  static engine::GameObject* Build();
};

}  // namespace game
