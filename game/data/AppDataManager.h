#pragma once
// The one long-lived holder of game-wide values. The coin balance, the count
// of won runs, the steering method and the graphics quality live in the store
// (read and written straight through); the rest are tuning values in memory.
// Made with the menu scene, kept across scene loads; a copy brought by a
// later load of the menu scene removes itself.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/data/LevelType.h"
#include "game/data/QualityType.h"
#include "game/data/VehicleControlType.h"

namespace game {

class AppDataManager : public engine::Behaviour {
 public:
  static AppDataManager* Instance() { return instance_.Get(); }

  int COINS() const;
  // Stores the value, then has the top bar count from the previous balance.
  void COINS(int value);
  // COINS + amount (negative to pay), saturating at the 32-bit limits
  // instead of wrapping; every coin gain and payment goes through here.
  void AddCoins(int64_t amount);
  int LEVEL_SESSIONS() const;
  void LEVEL_SESSIONS(int value);
  VehicleControlType CURRENT_CONTROLS() const;
  void CURRENT_CONTROLS(VehicleControlType value);
  QualityType GRAPHICS_QUALITY() const;
  // The stored quality, none when nothing was ever stored; for start-up,
  // before the manager exists.
  static std::optional<QualityType> StoredGraphicsQuality();
  void GRAPHICS_QUALITY(QualityType value);

  int freeCurrencyReward = 1000;
  int reviveCurrencyCost = 2000;
  LevelType currentGameMode = LevelType::FREE;
  std::string SCENE_MAIN = "MainMenu";
  std::string SCENE_GAMEPLAY = "GamePlay";
  float vehicleSize = 1.3f;
  float cameraHight = 6;
  float cameraDistnce = 9;

 protected:
  void Awake() override;

 private:
  static inline engine::Ref<AppDataManager> instance_;
};

}  // namespace game
