#pragma once
// Everything the designers author, registered with the engine at start-up:
// the scenes by name, the prefabs, and the game's script commands.
#include <filesystem>

namespace game {

class GameContent {
 public:
  static constexpr const char* kFirstScene = "MainMenu";
  // Registers the scenes and the game's script commands with the current world.
  static void Register(const std::filesystem::path& assetsRoot);
};

}  // namespace game
