#pragma once
// Game data and progression. Three authored catalogues under the asset
// root's catalogue/ folder are read and checked once at start-up:
//   levels.json    the easyLevels, hardLevels and freeLevels ladders
//   vehicles.json  the garage's vehicles, in browsing order
//   avatars.json   the avatars, each with its picture Avatars-assets/<ID>.png
// A broken file stops the game before it starts, with a message naming the
// file, the entry and the field. The menu scene fills LevelsManager,
// VehiclesManager and AvatarManager from Current(); those keep the player's
// progress, ownership and selections in the store, keyed by position in the
// lists (levels, vehicles) or by ID (avatars), beside AppDataManager's coins.
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/LevelsList.h"
#include "game/data/UserAvatar.h"
#include "game/data/VehicleList.h"

namespace game {

class GameCatalogue {
 public:
  LevelsList easyLevels;
  LevelsList hardLevels;
  LevelsList freeLevels;
  VehicleList vehicleList;
  std::vector<UserAvatar> avatars;

  // All three files; false with the first problem found.
  static bool Load(const std::filesystem::path& assetsRoot, GameCatalogue& out, std::string& error);
  static bool LoadLevels(const std::filesystem::path& file, GameCatalogue& out, std::string& error);
  static bool LoadVehicles(const std::filesystem::path& file, VehicleList& out, std::string& error);
  // Each avatar's picture must exist under `assetsRoot`.
  static bool LoadAvatars(const std::filesystem::path& file, const std::filesystem::path& assetsRoot,
                          std::vector<UserAvatar>& out, std::string& error);

  // What the menu scene fills its managers from; empty until Use().
  static const GameCatalogue& Current();
  static void Use(GameCatalogue catalogue);
};

}  // namespace game
