#pragma once
// The rate-the-game pop-up as authored under a canvas: an overlay panel
// (screen RatingPopUp) with its behaviour, five star buttons "Button_Star"
// (star 1 first), "Button_NotNow" and "Button_Submit". Every scene in which
// a run can be won needs one; the menu scene has one too. Pictures and texts
// arrive with the screens' final layout.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

class RatingPopUpLayout {
 public:
  static constexpr int kStarCount = 5;
  // The panel; the screen manager keeps it hidden until it is opened.
  static engine::GameObject* Build(engine::Transform* canvas);
};

}  // namespace game
