#pragma once
// The three level ladders (Easy, Hard, Free), the level the next run plays,
// and the player's progress per level: unlock flag, stars of the last win and
// best time, stored under keys built from the mode's name and the level's
// position ("HARDLevel2Unlocked"). Completing position i unlocks i + 1 and
// makes it the mode's follow-on level ("NextEASYLevel"), wrapping to the
// first level after the last. Every free level has index 0, so all free
// levels share one set of keys.
//
// A long-lived single instance: made with the menu scene, which fills the
// lists from the level catalogue, and kept across scene loads; a copy brought
// by a later menu load removes itself.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/data/Level.h"
#include "game/data/LevelType.h"
#include "game/data/LevelsList.h"

namespace game {

class LevelsManager : public engine::Behaviour {
 public:
  static LevelsManager* Instance() { return instance_.Get(); }

  LevelsList easyLevels;
  LevelsList hardLevels;
  LevelsList freeLevels;
  // The level the next run plays; in memory only.
  LevelRef currentSelectedLevel;
  // When set, the first Easy level is selected as soon as the manager is made.
  bool isTesting = false;
  // Scratch position shared by the level-select screen and its star displays.
  int currentLevelNumber = 0;

  // Position in the level's own mode list (by identity), -1 when it is not
  // there; 0 for every free level. A null level has no position: -1.
  int GetLevelIndex(const Level* level) const;
  bool IsLevelUnlocked(const Level* level) const;
  void UnlockLevel(const Level* level);
  // UnlockAndSetNextLevel(currentSelectedLevel).
  void LevelCompleted();
  void UnlockAndSetNextLevel(const Level* level);
  // The level at the mode's follow-on index; none for FREE, or when the
  // stored index lies outside the list.
  LevelRef GetNextLevel(LevelType type) const;
  LevelRef GetRandomFreeLevel() const;
  int GetLevelStarsAchieved(const Level* level) const;
  void SetLevelStarsAchieved(const Level* level, int stars);
  // Best time in seconds; 0 means none recorded. No minimum is kept here.
  float GetLevelTime(const Level* level) const;
  void SetLevelTime(const Level* level, float seconds);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // The list that holds levels of this mode; FREE (and anything else) reads
  // the Easy list when a length is needed, as the follow-on index does.
  const LevelsList& ListOf(LevelType type) const;

  static inline engine::Ref<LevelsManager> instance_;
};

}  // namespace game
