#pragma once
// One authored level: its mode, target time, booster speed and course.
// Records are shared and compared by identity (see LevelsList).
#include <memory>
#include <string>

#include "game/data/LevelType.h"

namespace game {

class Level {
 public:
  LevelType type = LevelType::FREE;
  // Target time in seconds; finishing times are rated in stars against it.
  float starsTime = 0;
  // Speed (world units per second, along the vehicle's forward direction)
  // a boost zone of this level gives the vehicle.
  float boostSpeed = 0;
  // Name of the course the level run builds ("easy_01").
  std::string levelTemplate;
};

using LevelRef = std::shared_ptr<const Level>;

}  // namespace game
