#pragma once
// The picture of an avatar: the sprite "Avatars-assets/" + ID. A stored ID
// the catalogue does not know (or one without a picture) shows avatar 0's
// picture instead, with one warning per holder and ID, so a damaged store
// never leaves the top bar or the avatar list blank.
#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace game {

class AvatarPicture {
 public:
  static std::string PathOf(int id) { return "Avatars-assets/" + std::to_string(id); }

  // The picture to show for `id`; warns once when it falls back to avatar 0.
  std::shared_ptr<engine::Sprite> For(int id);

 private:
  int warnedId_ = 0;
  bool warned_ = false;
};

}  // namespace game
