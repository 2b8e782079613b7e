/*
 * Builds a tile for each catalogue avatar, handles taps on them and moves a marker to the chosen
 * one. A tap updates currentAvatar and starts SelectAvatarObject, which waits briefly, sets
 * vTarget and raises isMoving; FixedUpdate then slides the marker and hangs it on the tile. The
 * tile's name, the avatar's ID as text, is the link between tile and avatar in both directions.
 * While tiles are rebuilt the marker must sit on the frame, not on a tile.
 */
#include "game/screens/UI_AvatarSelection.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Debug.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/AppDataManager.h"
#include "game/data/AvatarManager.h"
#include "game/framework/GUIManager.h"
#include "game/screens/TemplateParts.h"
#include "game/screens/TopBar.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;

// The price as a whole number in the locale's grouping; the game's locale
// groups thousands with commas.
std::string Price(int price) { return engine::Tween::FormatThousands(price); }

}  // namespace

void UI_AvatarSelection::DeclareLayout(engine::LayoutBinding<UI_AvatarSelection>& layout) {
  layout.Handler("SelectAvatar", &UI_AvatarSelection::SelectAvatar);
  layout.Handler("Button_Back", &UI_AvatarSelection::Button_Back);
  layout.Field("itemAvatar", &UI_AvatarSelection::itemAvatar);
  layout.Field("tileContainer", &UI_AvatarSelection::tileContainer);
  layout.Field("imageSelected", &UI_AvatarSelection::imageSelected);
}

Transform* UI_AvatarSelection::Frame() const {
  const Transform* container = tileContainer.Get();
  return container ? container->parent() : nullptr;
}

GameObject* UI_AvatarSelection::TileNamed(int id) const {
  const Transform* container = tileContainer.Get();
  if (!container) return nullptr;
  const std::string name = std::to_string(id);
  for (Transform* child : container->children()) {
    // After a rebuild the old tiles can still be children until their destruction is carried out,
    // under the same names as the new ones. Without this test the marker could head for a dying
    // tile.
    if (child->gameObject()->name() == name && !child->gameObject()->destroyQueued()) return child->gameObject();
  }
  return nullptr;
}

void UI_AvatarSelection::Start() {
  // Until this is set OnEnable leaves the marker alone, since there are no tiles to send it to;
  // ShowAvatars starts the first move.
  started_ = true;
  if (const AvatarManager* avatars = AvatarManager::Instance()) currentAvatar = avatars->GetCurrentAvatarID();
  RefreshAvatars();
}

void UI_AvatarSelection::OnEnable() {
  // Closed before the marker set off (its routine stops with the screen):
  // send it again, or it would never show.
  if (started_ && !isMoving && imageSelected && imageSelected->transform()->parent() == Frame()) {
    StartCoroutine(SelectAvatarObject());
  }
}

void UI_AvatarSelection::RefreshAvatars() {
  CleanAvatars();
  ShowAvatars();
  ShowOnTopBar();
}

void UI_AvatarSelection::ShowOnTopBar() {
  // The bar's refresh puts the current avatar's picture on its button.
  TopBar* bar = TopBar::Instance();
  const AppDataManager* data = AppDataManager::Instance();
  // The current balance goes in as the previous one, so only the picture changes and the coins
  // don't count.
  if (bar && data) bar->UpdateUI(data->COINS());
}

void UI_AvatarSelection::CleanAvatars() {
  // The marker may be riding on a tile, and would be destroyed with it if it were not moved out
  // first.
  if (GameObject* marker = imageSelected.Get()) marker->transform()->SetParent(Frame(), true);
  for (const auto& tile : avatarObjects) {
    if (GameObject* go = tile.Get()) {
      // Destruction is queued, so the tile is hidden at once to keep old and new tiles from
      // showing together.
      go->SetActive(false);
      engine::Destroy(go);
    }
  }
  avatarObjects.clear();
}

void UI_AvatarSelection::ShowAvatars() {
  const AvatarManager* avatars = AvatarManager::Instance();
  if (!avatars || !itemAvatar || !tileContainer) return;
  for (const UserAvatar& avatar : avatars->avatars) {
    GameObject* tile = engine::Instantiate(itemAvatar, tileContainer.Get());
    tile->transform()->localScale({1, 1, 1});
    tile->transform()->localPosition({0, 0, 0});
    if (auto* image = tile->GetComponent<engine::Image>()) image->sprite(picture_.For(avatar.ID));
    avatarObjects.emplace_back(tile);

    GameObject* watch = ChildNamed(tile, "Image_Watch");
    GameObject* buy = ChildNamed(tile, "Image_Buy");
    // An avatar with price 0 gets no plate or badge, even when it isn't recorded as owned.
    if (avatars->DoesUserOwnAvatar(avatar.ID) || avatar.price == 0) {
      SetActive(watch, false);
      SetActive(buy, false);
    } else if (avatar.type == UserAvatar::BuyType::WATCH) {
      SetActive(watch, true);
      SetActive(buy, false);
    } else {
      // A type other than WATCH or SOFT is shown with a gem price.
      const bool coins = avatar.type == UserAvatar::BuyType::SOFT;
      SetActive(watch, false);
      SetActive(buy, true);
      if (GameObject* cost = ChildNamed(buy, "Text_Cost")) {
        if (auto* text = cost->GetComponent<engine::Text>()) text->text(Price(avatar.price));
      }
      SetActive(ChildNamed(buy, "Image_Coins"), coins);
      SetActive(ChildNamed(buy, "Image_Gem"), !coins);
    }
    // The avatar in use never carries a price or badge, whatever the ownership test said above.
    if (avatar.ID == currentAvatar) {
      SetActive(watch, false);
      SetActive(buy, false);
    }
    // TileNamed finds the tile by this name and SelectAvatar parses it back, so avatar 7 must be
    // named exactly "7".
    tile->name(std::to_string(avatar.ID));
    tile->SetActive(true);
  }
  StartCoroutine(SelectAvatarObject());
}

engine::Routine UI_AvatarSelection::SelectAvatarObject() {
  // Gives the container's layout time to place new tiles, which are all created at position 0; the
  // position read below would otherwise be wrong. currentAvatar is read after the wait, so after
  // two quick taps both routines head for the later choice.
  co_await engine::WaitForSeconds(0.1);
  GameObject* tile = TileNamed(currentAvatar);
  if (!tile) {
    // A stored avatar the catalogue lost: rest on avatar 0's tile instead.
    if (!warnedMissingTile_) {
      engine::Debug::LogWarning("Avatar " + std::to_string(currentAvatar) + " has no tile; marking avatar 0");
      warnedMissingTile_ = true;
    }
    tile = TileNamed(0);
    if (!tile) co_return;
  }
  SetActive(ChildNamed(tile, "Image_Buy"), false);
  SetActive(ChildNamed(tile, "Image_Watch"), false);
  // The target is a position taken once, not a link to the tile, so a tile that moves during the
  // slide is only caught up with on arrival.
  vTarget = tile->transform()->position();
  if (GameObject* marker = imageSelected.Get()) {
    marker->SetActive(true);
    marker->transform()->SetParent(Frame(), true);
    isMoving = true;
  }
}

// Turns the direction and blends the length separately. From (2,0,0) to (0,4,0) at t = 0.5 the
// direction is halfway, about (0.71,0.71,0), and the length is 3, which gives about (2.12,2.12,0).
engine::Vector3 UI_AvatarSelection::Slerp(const engine::Vector3& from, const engine::Vector3& to, float t) {
  const float lengthFrom = glm::length(from);
  const float lengthTo = glm::length(to);
  // A vector of almost no length has no direction to turn, and dividing by its length would fail,
  // so the points are blended in a straight line.
  if (lengthFrom < 1e-6f || lengthTo < 1e-6f) return from + (to - from) * t;
  const engine::Vector3 a = from / lengthFrom;
  const engine::Vector3 b = to / lengthTo;
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives no number.
  const float cosine = glm::clamp(glm::dot(a, b), -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  engine::Vector3 direction;
  // For nearly equal directions the sine below is close to zero and can't be divided by; a plain
  // blend is as good at such a small angle.
  if (angle < 1e-4f) {
    direction = glm::normalize(a + (b - a) * t);
  } else {
    direction = (std::sin((1 - t) * angle) * a + std::sin(t * angle) * b) / std::sin(angle);
  }
  return direction * (lengthFrom + (lengthTo - lengthFrom) * t);
}

void UI_AvatarSelection::FixedUpdate() {
  if (!isMoving) return;
  GameObject* marker = imageSelected.Get();
  if (!marker) {
    isMoving = false;
    return;
  }
  Transform* t = marker->transform();
  // Each step covers 15% of what remains, so the marker slows as it nears and never quite lands.
  // On a straight path of length 1 it comes within 0.05 after 19 steps.
  t->position(Slerp(t->position(), vTarget, kMarkerStep));
  if (glm::distance(t->position(), vTarget) < kMarkerArrival) {
    isMoving = false;
    GameObject* tile = TileNamed(currentAvatar);
    // The same fallback as in SelectAvatarObject, so the marker is attached to the tile it was
    // sent to.
    if (!tile) tile = TileNamed(0);
    if (tile) {
      t->SetParent(tile->transform(), true);
      // Closes the small gap left at arrival and centres the marker on its tile.
      t->localPosition({0, 0, 0});
    }
  }
}

void UI_AvatarSelection::SelectAvatar(GameObject* id) {
  AvatarManager* avatars = AvatarManager::Instance();
  if (!id || !avatars) return;
  int iid = 0;
  try {
    // stoi throws for a name that doesn't start with a number or holds one too large for an int;
    // either way the tap is logged and ignored.
    iid = std::stoi(id->name());
  } catch (const std::exception&) {
    engine::Debug::LogError("Avatar tile '" + id->name() + "' is not named after an avatar ID");
    return;
  }
  // May be null for an ID the catalogue lacks, so the purchase branch tests it before reading type
  // or price.
  const UserAvatar* avatar = avatars->GetAvatar(iid);
  if (avatars->DoesUserOwnAvatar(iid)) {
    AvatarManager::SetCurrentAvatar(iid);
    currentAvatar = AvatarManager::GetCurrentAvatarID();
    ShowOnTopBar();
    StartCoroutine(SelectAvatarObject());
  } else if (avatar && avatar->type == UserAvatar::BuyType::SOFT) {
    // Too few coins: the tap ends here with the current avatar and tiles unchanged.
    if (!AvatarManager::CanUserBuyItem(avatar->price, 0)) return;
    engine::Debug::Log("Buying avatar");
    AvatarManager::BuyAvatar(avatar->ID, avatar->price, 0);
    currentAvatar = AvatarManager::GetCurrentAvatarID();
    // The bought avatar's price plate has to go, so the tiles are rebuilt, and the bar's picture
    // is refreshed along with them.
    RefreshAvatars();
    StartCoroutine(SelectAvatarObject());
  }
}

void UI_AvatarSelection::Button_Back() {
  if (GUIManager* gui = GUIManager::Instance()) gui->Back();
}

}  // namespace game
