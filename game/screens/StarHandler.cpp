/*
 * Picks the level list for the current game mode, takes the level at the manager's current number
 * and switches on one image for each stored star. All of this happens in OnEnable, so the mode and
 * the level number must be set before the button becomes active.
 */
#include "game/screens/StarHandler.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"

namespace game {

void StarHandler::DeclareLayout(engine::LayoutBinding<StarHandler>& layout) {
  layout.Field("image_showingStars", &StarHandler::image_showingStars);
}

void StarHandler::SelectLevelsList() { SelectModeList(levels); }

void StarHandler::SelectModeList(LevelsList& levels) {
  const AppDataManager* data = AppDataManager::Instance();
  const LevelsManager* manager = LevelsManager::Instance();
  if (!data || !manager) return;
  if (data->currentGameMode == LevelType::EASY) levels = manager->easyLevels;
  if (data->currentGameMode == LevelType::HARD) levels = manager->hardLevels;
}

void StarHandler::OnEnable() {
  SelectLevelsList();
  const LevelsManager* manager = LevelsManager::Instance();
  if (!manager) return;
  const LevelRef level = levels[manager->currentLevelNumber];
  if (!level) return;
  const int stored = manager->GetLevelStarsAchieved(level.get());
  // The count indexes the images, so it is held within their number: with three images, 5 stored
  // stars show as 3 and a warning is logged.
  const int stars = std::clamp(stored, 0, static_cast<int>(image_showingStars.size()));
  if (stars != stored) {
    engine::Debug::LogWarning("Level " + level->levelTemplate + " has " + std::to_string(stored) +
                              " stars stored; showing " + std::to_string(stars));
  }
  for (int i = 0; i < stars; ++i) {
    if (engine::GameObject* star = image_showingStars[static_cast<size_t>(i)].Get()) star->SetActive(true);
  }
}

}  // namespace game
