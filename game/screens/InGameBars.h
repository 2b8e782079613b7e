#pragma once
// The gameplay scene's top and bottom bar as the in-game screens use them:
// hidden while the count-in or the HUD shows, shown again when the HUD goes,
// and retitled (without the back button) by the pause and end screens. Each
// call skips a bar the scene lacks.
#include <string>

namespace game {

class InGameBars {
 public:
  static void HideBars();
  static void ShowBars();
  // Back button hidden, `title` in the top bar.
  static void Retitle(const std::string& title);
};

}  // namespace game
