#pragma once
// What the ads manager needs of the screen behind an interstitial: a place
// that holds the continue step until the player taps. The game loader screen
// is the one in the game; the manager finds it on the panel the screen
// manager opens for KTScreenName::GameLoader, so ads never depends on screens.
#include "game/ads/TapToContinueAction.h"

namespace game {

class GameLoader {
 public:
  virtual ~GameLoader() = default;
  // Replaces any step held so far.
  virtual void Show(TapToContinueAction continueAction) = 0;
};

}  // namespace game
