/*
 * Passes the player's lasting values between the game and the store, and keeps its own object
 * alive across scene loads. Enums are stored as plain ints and cast back when read. A change of
 * coins ends in the COINS setter, which stores the balance and then tells the coins view, if there
 * is one, what it was before.
 */
#include "game/data/AppDataManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/StoredValue.h"
#include "game/data/CoinsView.h"

namespace game {
namespace {
constexpr engine::StoredValue<int> kCoins{"COINS", 500};
constexpr engine::StoredValue<int> kLevelSessions{"LEVEL_SESSIONS", 0};
constexpr engine::StoredValue<int> kCurrentControls{"CURRENT_CONTROLS", static_cast<int>(VehicleControlType::STEERING)};
constexpr engine::StoredValue<int> kGraphicsQuality{"GRAPHICS_QUALITY", static_cast<int>(QualityType::MEDIUM)};
}  // namespace

void AppDataManager::Awake() {
  engine::ClaimSingleInstance(instance_, this);
  engine::DontDestroyOnLoad(gameObject());
}

int AppDataManager::COINS() const { return kCoins.Get(); }

void AppDataManager::COINS(int value) {
  // Read before Set(), or the view would get the new balance as the previous one and have no
  // difference to show.
  const int previous = kCoins.Get();
  kCoins.Set(value);
  if (CoinsView* view = CoinsView::Current()) view->UpdateUI(previous);
}

void AppDataManager::AddCoins(int64_t amount) {
  // Any amount beyond +-2^32 saturates anyway; clamping it first keeps the sum in range.
  constexpr int64_t kSpan = int64_t{1} << 32;
  // The 32-bit range is 2^32 - 1 wide, so a step of 2^32 passes the limit from any balance. For
  // example, 2147483000 + 1000 gives 2147484000, which is stored as 2147483647.
  const int64_t sum = int64_t{COINS()} + std::clamp(amount, -kSpan, kSpan);
  COINS(static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

int AppDataManager::LEVEL_SESSIONS() const { return kLevelSessions.Get(); }
void AppDataManager::LEVEL_SESSIONS(int value) { kLevelSessions.Set(value); }

VehicleControlType AppDataManager::CURRENT_CONTROLS() const {
  return static_cast<VehicleControlType>(kCurrentControls.Get());
}
void AppDataManager::CURRENT_CONTROLS(VehicleControlType value) { kCurrentControls.Set(static_cast<int>(value)); }

QualityType AppDataManager::GRAPHICS_QUALITY() const { return static_cast<QualityType>(kGraphicsQuality.Get()); }
std::optional<QualityType> AppDataManager::StoredGraphicsQuality() {
  // Asks for the key first, because Get() alone could not tell a stored MEDIUM from the default.
  if (!engine::PlayerPrefs::HasKey(kGraphicsQuality.key)) return std::nullopt;
  return static_cast<QualityType>(kGraphicsQuality.Get());
}

void AppDataManager::GRAPHICS_QUALITY(QualityType value) { kGraphicsQuality.Set(static_cast<int>(value)); }

}  // namespace game
