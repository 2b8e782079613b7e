/*
 * Carries out --level, --autopilot and --demo in two steps. Check runs once the content is
 * registered but before a window opens, and compares the wanted position with the catalogue, so a
 * bad one ends the program early. Start runs after the first scene is loaded and takes the level
 * from the live LevelsManager instead. Both turn the option's list name into a level type through
 * TypeOf.
 */
#include "app/LevelLaunch.h"

#include "engine/core/Debug.h"
#include "game/content/AttractDemo.h"
#include "game/content/GamePlayScene.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameCatalogue.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/Autopilot.h"

namespace app {
namespace {

// Whatever is not "hard" or "free" counts as easy. Parse lets no other name through, and both
// callers return before this when the list is empty.
game::LevelType TypeOf(const std::string& list) {
  if (list == "hard") return game::LevelType::HARD;
  if (list == "free") return game::LevelType::FREE;
  return game::LevelType::EASY;
}

// Returns a reference into the manager, not a copy, so it must not outlive the manager.
const game::LevelsList& ListOf(const game::LevelsManager& levels, game::LevelType type) {
  switch (type) {
    case game::LevelType::HARD: return levels.hardLevels;
    case game::LevelType::FREE: return levels.freeLevels;
    case game::LevelType::EASY: break;
  }
  return levels.easyLevels;
}

}  // namespace

bool LevelLaunch::Check(const AppOptions& options, std::string& error) {
  if (options.levelList.empty()) return true;
  const game::GameCatalogue& catalogue = game::GameCatalogue::Current();
  const game::LevelType type = TypeOf(options.levelList);
  const int count = type == game::LevelType::HARD   ? catalogue.hardLevels.Count()
                    : type == game::LevelType::FREE ? catalogue.freeLevels.Count()
                                                    : catalogue.easyLevels.Count();
  // Positions count from 1, so count itself is the last valid one; an empty list refuses every
  // number.
  if (options.levelNumber < 1 || options.levelNumber > count) {
    error = "--level " + options.levelList + ":" + std::to_string(options.levelNumber) + ": the " +
            options.levelList + " list has levels 1 to " + std::to_string(count);
    return false;
  }
  return true;
}

// The autopilot and the demo come before the early return because they work without --level.
// Failures below are logged and not returned: the run goes on in the menu and its exit status does
// not change.
void LevelLaunch::Start(const AppOptions& options) {
  if (options.autopilot) game::Autopilot::Engage(true);
  if (options.demo) game::AttractDemo::Begin();
  if (options.levelList.empty()) return;
  game::LevelsManager* levels = game::LevelsManager::Instance();
  game::AppDataManager* data = game::AppDataManager::Instance();
  if (!levels || !data) {
    engine::Debug::LogError("--level: the menu scene made no level and data managers; staying in the menu");
    return;
  }
  const game::LevelType type = TypeOf(options.levelList);
  // The position counts from 1 and the list from 0: "hard:3" reads hardLevels[2].
  const game::LevelRef level = ListOf(*levels, type)[options.levelNumber - 1];
  if (!level) {
    engine::Debug::LogError("--level: the levels manager has no " + options.levelList + " level " +
                            std::to_string(options.levelNumber) + "; staying in the menu");
    return;
  }
  engine::Debug::Log("--level " + options.levelList + ":" + std::to_string(options.levelNumber) + ": playing '" +
                     level->levelTemplate + "'");
  game::GamePlayScene::Play(level, type);
}

}  // namespace app
