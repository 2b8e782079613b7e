#pragma once
// Everything the designers author, registered with the engine at start-up:
// the scenes by name, the prefabs, and the game's script commands.
#include <filesystem>
#include <string>

namespace game {

class GameContent {
 public:
  static constexpr const char* kFirstScene = "MainMenu";
  // Registers the scenes, catalogues and the game's script commands with the
  // current world. False, with a message naming the file, the entry and the
  // field, when authored data is broken: the game must not start on it.
  static bool Register(const std::filesystem::path& assetsRoot, std::string& error);
  // What Register read: "30 easy, 10 hard and 5 free levels on 45 courses, 6 vehicles, ..."
  static std::string Summary();
};

}  // namespace game
