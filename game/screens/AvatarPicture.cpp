/*
 * Checks an ID against the catalogue, loads its sprite and falls back to avatar 0 if either step
 * fails; the result is still null when avatar 0 has no picture.
 */
#include "game/screens/AvatarPicture.h"

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "game/data/AvatarManager.h"

namespace game {

std::shared_ptr<engine::Sprite> AvatarPicture::For(int id) {
  // The gameplay scene has no avatar catalogue: there only the picture can tell.
  const AvatarManager* avatars = AvatarManager::Instance();
  const bool known = !avatars || avatars->GetAvatar(id) != nullptr;
  std::shared_ptr<engine::Sprite> sprite = known ? engine::Resources::LoadSprite(PathOf(id)) : nullptr;
  if (sprite || id == 0) return sprite;
  // Only the last ID is remembered: asking for 7, 7, 9 warns twice.
  if (!warned_ || warnedId_ != id) {
    engine::Debug::LogWarning("Avatar " + std::to_string(id) + " is not in the avatar catalogue; showing avatar 0");
    warned_ = true;
    warnedId_ = id;
  }
  return engine::Resources::LoadSprite(PathOf(0));
}

}  // namespace game
