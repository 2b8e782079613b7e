#pragma once
// The menu scene "MainMenu": the long-lived managers, the garage's stage,
// and the menu's canvas with its screens and bars, built from their layout
// files: main, garage, mode select, level select, the top and bottom bars,
// avatars, settings, the rating pop-up and the game loader.
namespace game {

class MainMenuScene {
 public:
  static void Build();
};

}  // namespace game
