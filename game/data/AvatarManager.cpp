/*
 * Looks avatars up in the list held in memory, while the selection and the unlock flags stay in
 * the store and outlive the scene. The two steps of a purchase do not check each other:
 * BuyAvatar() unlocks whatever ID it gets, so call it only after CanUserBuyItem() has said true.
 */
#include "game/data/AvatarManager.h"

#include <cstdint>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/store/StoredValue.h"
#include "game/data/AppDataManager.h"
#include "game/data/IndexedStoredValue.h"

namespace game {
namespace {
constexpr engine::StoredValue<int> kCurrentAvatar{"SG_CURRENTAVATAR", 0};
constexpr IndexedStoredValue<int> kAvatarUnlocked{"SG_ISAVATARUNLOCKED", "", 0};
// Read only: nothing in the game grants gems.
constexpr engine::StoredValue<int> kGems{"SG_GEMS", 0};
}  // namespace

void AvatarManager::Awake() {
  int live = 0;
  for (AvatarManager* manager : engine::FindObjectsOfType<AvatarManager>()) {
    // Managers already on their way out are not counted, so one left from the previous scene does
    // not make the new one remove itself.
    if (!manager->destroyed() && !manager->gameObject()->destroyQueued()) ++live;
  }
  // The limit is 1 because the scan counts this manager as well. The early return leaves instance_
  // with the manager that was there first.
  if (live > 1) {
    engine::Destroy(gameObject());
    return;
  }
  instance_ = engine::Ref<AvatarManager>(this);
}

int AvatarManager::GetCurrentAvatarID() { return kCurrentAvatar.Get(); }

void AvatarManager::SetCurrentAvatar(int id) { kCurrentAvatar.Set(id); }

const UserAvatar* AvatarManager::GetAvatar(int id) const {
  for (const UserAvatar& avatar : avatars) {
    if (avatar.ID == id) return &avatar;
  }
  return nullptr;
}

bool AvatarManager::DoesUserOwnAvatar(int avatarID) const {
  // An ID without a catalogue entry counts as not owned, even if its unlock flag is set.
  const UserAvatar* avatar = GetAvatar(avatarID);
  if (!avatar) return false;
  // A price of 0 is free only for these two types; an avatar of another type still needs its
  // unlock flag.
  const bool freeForAll = (avatar->type == UserAvatar::BuyType::SOFT || avatar->type == UserAvatar::BuyType::HARD) &&
                          avatar->price == 0;
  return freeForAll || kAvatarUnlocked.Get(avatarID) == 1;
}

bool AvatarManager::CanUserBuyItem(int coins, int gems) {
  AppDataManager* data = AppDataManager::Instance();
  if (!data) {
    engine::Debug::LogWarning("No AppDataManager holds the coins; nothing was bought");
    return false;
  }
  if (data->COINS() < coins || kGems.Get() < gems) {
    engine::Debug::Log("HH");
    return false;
  }
  // Widened before the minus sign, since negating the lowest int would overflow.
  data->AddCoins(-static_cast<int64_t>(coins));
  return true;
}

void AvatarManager::BuyAvatar(int avatarID, int /*coins*/, int /*gems*/) {
  SetCurrentAvatar(avatarID);
  UnlockAvatar(avatarID);
}

void AvatarManager::UnlockAvatar(int avatarID) { kAvatarUnlocked.Set(avatarID, 1); }

}  // namespace game
