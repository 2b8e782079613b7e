#pragma once
// The avatar catalogue, the current avatar and the avatars the player owns
// ("SG_CURRENTAVATAR", "SG_ISAVATARUNLOCKED" + ID), and the coin payment for
// buying one. A SOFT or HARD avatar priced 0 is owned by everyone; any other
// is owned once unlocked. Buying is CanUserBuyItem(price, 0), which takes the
// coins, then BuyAvatar(ID, price, 0), which unlocks and selects.
//
// One per load of the menu scene, not kept across loads. What needs only the
// store is static, so the gameplay scene (which has no manager) can ask for
// the current avatar with AvatarManager::GetCurrentAvatarID().
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/data/UserAvatar.h"

namespace game {

class AvatarManager : public engine::Behaviour {
 public:
  static AvatarManager* Instance() { return instance_.Get(); }

  std::vector<UserAvatar> avatars;

  // 0 when none was stored.
  static int GetCurrentAvatarID();
  // No ownership check.
  static void SetCurrentAvatar(int id);
  // The first entry with that ID; null when there is none.
  const UserAvatar* GetAvatar(int id) const;
  bool DoesUserOwnAvatar(int avatarID) const;
  // Takes the coins when the balances cover both amounts and says true;
  // otherwise logs "HH", changes nothing and says false. Gems are never taken.
  static bool CanUserBuyItem(int coins, int gems);
  // Selects and unlocks; the payment was taken by CanUserBuyItem already.
  static void BuyAvatar(int avatarID, int coins, int gems);
  static void UnlockAvatar(int avatarID);

 protected:
  void Awake() override;

 private:
  static inline engine::Ref<AvatarManager> instance_;
};

}  // namespace game
