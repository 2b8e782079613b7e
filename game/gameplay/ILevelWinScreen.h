#pragma once
// What the level run hands a won run to: the behaviour of the Win screen
// panel. The run opens the screen by name, then looks for this on the panel
// now on top; a panel without one gets nothing (the run logs a line).
#include "game/data/Level.h"

namespace game {

class ILevelWinScreen {
 public:
  virtual ~ILevelWinScreen() = default;
  // The finished level, the run's clock in seconds, the coins it earned and
  // its stars (1 to 3).
  virtual void Show(const LevelRef& level, float levelTime, int coinGained, int achievedStars) = 0;
};

}  // namespace game
