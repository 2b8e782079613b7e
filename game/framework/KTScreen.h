#pragma once
// Marks a UI panel as one of the game's screens for the screen manager.
#include "engine/core/Behaviour.h"
#include "game/framework/KTScreenName.h"

namespace game {

class KTScreen : public engine::Behaviour {
 public:
  KTScreenName screenName = KTScreenName::Main;
  // Opening this screen hides the one on top of the stack first.
  bool fullScreen = false;
  // Shown when the scene's screen manager starts.
  bool firstScreen = false;
};

}  // namespace game
