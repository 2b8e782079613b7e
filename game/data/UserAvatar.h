#pragma once
// One authored avatar: its ID (the store keys and the picture use it), how
// it is obtained and its price. The picture is the sprite at
// "Avatars-assets/<ID>".
#include <cstdint>
#include <string>

namespace game {

class UserAvatar {
 public:
  enum class BuyType : int32_t {
    WATCH = 0,  // never owned without an unlock flag
    SOFT = 1,   // bought with coins; free at price 0
    HARD = 2,   // gems; free at price 0, not sold
  };

  int ID = 0;
  BuyType type = BuyType::WATCH;
  int price = 0;

  // Resource path of an avatar's picture, without extension.
  static std::string PicturePath(int id) { return "Avatars-assets/" + std::to_string(id); }
};

inline const char* BuyTypeName(UserAvatar::BuyType type) {
  switch (type) {
    case UserAvatar::BuyType::WATCH: return "WATCH";
    case UserAvatar::BuyType::SOFT: return "SOFT";
    case UserAvatar::BuyType::HARD: return "HARD";
  }
  return "WATCH";
}

}  // namespace game
