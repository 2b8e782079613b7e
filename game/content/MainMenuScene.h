#pragma once
// The menu scene "MainMenu": the long-lived managers and the menu's canvas
// with its screens; the main screen is a plain title with a PLAY button into
// the next Easy level until the menu's own screens take its place.
namespace game {

class MainMenuScene {
 public:
  static void Build();
};

}  // namespace game
