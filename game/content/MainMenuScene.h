#pragma once
// The menu scene "MainMenu": the long-lived managers and the menu's canvas
// with its screens.
namespace game {

class MainMenuScene {
 public:
  static void Build();
};

}  // namespace game
