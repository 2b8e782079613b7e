#pragma once
// Esc on a keyboard, Start on a game controller: pause a run and resume it.
// Pressed() is true for one caller per press, so the screen that opens the
// pause and the one it opens cannot both act on the same press.
namespace game {

class PauseKey {
 public:
  static bool Pressed();
};

}  // namespace game
