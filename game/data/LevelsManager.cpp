/*
 * Keeps the player's level progress in the store and works out which level follows. GetLevelIndex
 * turns a record into its position, and the mode's name and that position together form the key
 * for its flag, stars and time. A win goes from LevelCompleted to UnlockAndSetNextLevel, which
 * opens the next position and stores the index that GetNextLevel later reads. The lists have to be
 * filled before Awake and Start run, since those take the first levels from them.
 */
#include "game/data/LevelsManager.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/store/StoredValue.h"
#include "game/data/IndexedStoredValue.h"

namespace game {
namespace {
// Per level: mode name + "Level" + index + what.
constexpr IndexedStoredValue<int> kUnlocked{"Level", "Unlocked", 0};
constexpr IndexedStoredValue<int> kStarsAchieved{"Level", "StarsAchieved", 0};
constexpr IndexedStoredValue<float> kTimeCompleted{"Level", "TimeCompleted", 0.0f};
// Per mode: the index of the level after the one completed last.
constexpr engine::StoredValue<int> kNextEasyLevel{"NextEASYLevel", 0};
constexpr engine::StoredValue<int> kNextHardLevel{"NextHARDLevel", 0};
constexpr engine::StoredValue<int> kNextFreeLevel{"NextFREELevel", 0};

const engine::StoredValue<int>& NextLevelKey(LevelType type) {
  switch (type) {
    case LevelType::EASY: return kNextEasyLevel;
    case LevelType::HARD: return kNextHardLevel;
    case LevelType::FREE: break;
  }
  return kNextFreeLevel;  // LevelTypeName calls any other value FREE too
}
}  // namespace

void LevelsManager::Awake() {
  engine::ClaimSingleInstance(instance_, this);
  engine::DontDestroyOnLoad(gameObject());
  // front() is null on an empty list, which would leave no level selected.
  if (isTesting) currentSelectedLevel = easyLevels.front();
}

void LevelsManager::Start() {
  // Every launch; a no-op once the flags hold 1.
  UnlockLevel(easyLevels.front().get());
  // Free levels get no flag here. An empty ladder yields a null record, which UnlockLevel ignores.
  UnlockLevel(hardLevels.front().get());
}

const LevelsList& LevelsManager::ListOf(LevelType type) const {
  return type == LevelType::HARD ? hardLevels : easyLevels;
}

// Compares addresses, so pass records taken from these lists: a copy with equal fields gives -1.
int LevelsManager::GetLevelIndex(const Level* level) const {
  if (!level) return -1;
  switch (level->type) {
    case LevelType::EASY: return easyLevels.IndexOf(level);
    case LevelType::HARD: return hardLevels.IndexOf(level);
    case LevelType::FREE: break;
  }
  return 0;
}

bool LevelsManager::IsLevelUnlocked(const Level* level) const {
  // The default of 0 reads as locked, and any stored value other than 1 does too.
  return level && kUnlocked.Get(GetLevelIndex(level), LevelTypeName(level->type)) == 1;
}

void LevelsManager::UnlockLevel(const Level* level) {
  if (level) kUnlocked.Set(GetLevelIndex(level), 1, LevelTypeName(level->type));
}

void LevelsManager::LevelCompleted() {
  if (!currentSelectedLevel) {
    engine::Debug::LogWarning("A level was completed with no level selected; progress is unchanged");
    return;
  }
  UnlockAndSetNextLevel(currentSelectedLevel.get());
}

// With three Easy levels, completing position 1 unlocks 2 and stores 2 as the next index;
// completing position 2 stores 0, back to the first.
void LevelsManager::UnlockAndSetNextLevel(const Level* level) {
  if (!level) return;
  const int index = GetLevelIndex(level);
  // Written even after the last level: that key names no level and nothing reads it.
  kUnlocked.Set(index + 1, 1, LevelTypeName(level->type));
  const int count = ListOf(level->type).Count();
  // A free level has index 0 and is measured against the Easy list, so this stores 1 when that
  // list has at least two levels and 0 otherwise.
  NextLevelKey(level->type).Set(index + 1 < count ? index + 1 : 0);
}

LevelRef LevelsManager::GetNextLevel(LevelType type) const {
  if (type != LevelType::EASY && type != LevelType::HARD) return nullptr;
  const engine::StoredValue<int>& key = NextLevelKey(type);
  const LevelsList& list = ListOf(type);
  // Before any completion this is the default 0, the mode's first level.
  const int index = key.Get();
  if (index < 0 || index >= list.Count()) {
    // Only a shortened catalogue or a damaged store gets here; the stored
    // value is left for a catalogue that has the level again.
    engine::Debug::LogWarning(std::string(key.key) + " holds " + std::to_string(index) + ", outside the " +
                              std::to_string(list.Count()) + " " + LevelTypeName(type) +
                              " levels: there is no next level");
    return nullptr;
  }
  return list[index];
}

// Null when the catalogue has no free levels, so callers must check.
LevelRef LevelsManager::GetRandomFreeLevel() const {
  if (freeLevels.empty()) return nullptr;
  return freeLevels[engine::Random::Range(0, freeLevels.Count())];
}

int LevelsManager::GetLevelStarsAchieved(const Level* level) const {
  return level ? kStarsAchieved.Get(GetLevelIndex(level), LevelTypeName(level->type)) : 0;
}

// Overwrites without comparing: a win with one star after a win with three leaves one.
void LevelsManager::SetLevelStarsAchieved(const Level* level, int stars) {
  if (level) kStarsAchieved.Set(GetLevelIndex(level), stars, LevelTypeName(level->type));
}

float LevelsManager::GetLevelTime(const Level* level) const {
  return level ? kTimeCompleted.Get(GetLevelIndex(level), LevelTypeName(level->type)) : 0.0f;
}

void LevelsManager::SetLevelTime(const Level* level, float seconds) {
  if (level) kTimeCompleted.Set(GetLevelIndex(level), seconds, LevelTypeName(level->type));
}

}  // namespace game
