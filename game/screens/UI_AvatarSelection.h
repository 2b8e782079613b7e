#pragma once
// The avatar screen: one tile per avatar of the catalogue with its picture
// and, for avatars the player does not own, a price plate (coins or gems)
// or a video badge. Tapping an owned avatar makes it current; tapping an
// unowned coin avatar buys it when the coins cover it. A marker slides to
// the current avatar's tile and then rides on it.
//
// Tiles are named after their avatar's ID. They are built the first time
// the screen runs and rebuilt after a purchase.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutBinding.h"
#include "engine/core/Routine.h"
#include "game/screens/AvatarPicture.h"

namespace game {

class UI_AvatarSelection : public engine::Behaviour {
 public:
  // What its layout file may fill and bind.
  static void DeclareLayout(engine::LayoutBinding<UI_AvatarSelection>& layout);

  // Children found by name: "Image_Buy" (with "Text_Cost", "Image_Coins",
  // "Image_Gem") and "Image_Watch"; an Image on the tile itself.
  engine::Prefab itemAvatar;
  // Where the tiles go (its layout places them); its parent is the list's
  // frame, where the marker waits while the tiles are rebuilt.
  engine::Ref<engine::Transform> tileContainer;
  engine::Ref<engine::GameObject> imageSelected;
  std::vector<engine::Ref<engine::GameObject>> avatarObjects;
  int currentAvatar = 0;
  engine::Vector3 vTarget{0, 0, 0};
  bool isMoving = false;

  void RefreshAvatars();
  void CleanAvatars();
  void ShowAvatars();
  void SelectAvatar(engine::GameObject* id);
  engine::Routine SelectAvatarObject();
  void Button_Back();

  // Interpolation of the marker per physics step, and where it stops.
  static constexpr float kMarkerStep = 0.15f;
  static constexpr float kMarkerArrival = 0.05f;
  // Positions taken as vectors: direction and length interpolated together.
  static engine::Vector3 Slerp(const engine::Vector3& from, const engine::Vector3& to, float t);

 protected:
  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  engine::Transform* Frame() const;
  engine::GameObject* TileNamed(int id) const;
  void ShowOnTopBar();

  AvatarPicture picture_;
  bool warnedMissingTile_ = false;
  bool started_ = false;
};

}  // namespace game
