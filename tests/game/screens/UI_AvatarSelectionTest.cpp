/*
 * Checks the avatar screen: a tile for each avatar with a badge for what it costs, and a marker
 * that travels to the current one. Opening the screen builds the tiles on its first frame, and the
 * marker sets off 0.1 s later towards their positions, so tests place the tiles right after Open.
 * Tapping a tile selects an owned avatar or buys one for coins; a purchase rebuilds the tiles. The
 * results are read from the avatar manager, the balance and the top bar as well.
 */
#include "game/screens/UI_AvatarSelection.h"

#include <gmock/gmock.h>

#include "MenuWorld.h"

using namespace engine;
using namespace game;

namespace {

// The child names are part of the contract: the badge helper below looks the parts up by these
// paths, and renaming one breaks the lookup.
Prefab Tile() {
  return Prefab("AvatarTile", [] {
    GameObject* tile = MenuWorld::Element("AvatarTile");
    tile->AddComponent<Image>();
    GameObject* plate = MenuWorld::Element("Image_Buy", tile->transform());
    MenuWorld::Element("Text_Cost", plate->transform())->AddComponent<Text>();
    MenuWorld::Element("Image_Coins", plate->transform());
    MenuWorld::Element("Image_Gem", plate->transform());
    MenuWorld::Element("Image_Watch", tile->transform());
    return tile;
  });
}

class UI_AvatarSelectionTest : public MenuWorld {
 protected:
  UI_AvatarSelectionTest() {
    panels = [this](Transform*) {
      GameObject* panel = Panel("Avatar", KTScreenName::Avatar, false, /*fullScreen=*/false);
      screen = panel->AddComponent<UI_AvatarSelection>();
      GameObject* frame = MenuWorld::Element("Frame", panel->transform());
      GameObject* container = MenuWorld::Element("Tiles", frame->transform());
      screen->tileContainer = Ref<Transform>(container->transform());
      screen->itemAvatar = Tile();
      GameObject* marker = MenuWorld::Element("Selected", frame->transform());
      // The marker starts hidden, so a test can tell when it sets off.
      marker->SetActive(false);
      screen->imageSelected = Ref<GameObject>(marker);
    };
  }
  // Opens the screen; its tiles are built on its first frame.
  void Open() {
    topBar->Button_AvatarClicked();
    Frames(1);
  }
  // Tiles are placed in a row, as the container's layout would.
  void PlaceTiles() {
    // A tile is named after its avatar's number, which fixes its place: tile 3 goes to x = 600.
    // Without distinct positions the marker would have nowhere to travel.
    for (Transform* tile : screen->tileContainer->children()) {
      tile->localPosition({200.0f * static_cast<float>(std::stoi(tile->gameObject()->name())), 0, 0});
    }
  }
  // A rebuild can leave old tiles in the container until they are destroyed; one that is queued
  // for destruction counts as absent.
  GameObject* TileOf(int id) const {
    Transform* t = screen->tileContainer->Find(std::to_string(id));
    return t && !t->gameObject()->destroyQueued() ? t->gameObject() : nullptr;
  }
  // What the tile shows: "" (nothing), "watch", or the price and its icon.
  std::string Badge(int id) const {
    const Transform* tile = TileOf(id)->transform();
    if (tile->Find("Image_Watch")->gameObject()->activeSelf()) return "watch";
    if (!tile->Find("Image_Buy")->gameObject()->activeSelf()) return "";
    const std::string icon = tile->Find("Image_Buy/Image_Coins")->gameObject()->activeSelf() ? " coins" : " gems";
    return tile->Find("Image_Buy/Text_Cost")->gameObject()->GetComponent<Text>()->text() + icon;
  }
  // The marker becomes a child of the tile it rests on, so its parent tells where it is.
  GameObject* MarkerTile() const {
    Transform* parent = screen->imageSelected->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
  }
  void Tap(int id) { screen->SelectAvatar(TileOf(id)); }

  UI_AvatarSelection* screen = nullptr;
};

TEST_F(UI_AvatarSelectionTest, FirstRunBadgesEachKindAndRestsTheMarkerOnAvatarZero) {
  // The list crosses the three ways to get an avatar with zero and non-zero prices, since a price
  // of 0 hides the badge whatever the kind.
  avatarList = {{0, Buy::SOFT, 0},  {1, Buy::SOFT, 1300}, {2, Buy::WATCH, 0},
                {3, Buy::HARD, 50}, {4, Buy::HARD, 0},    {5, Buy::WATCH, 10}};
  Build();
  Open();
  ASSERT_EQ(screen->avatarObjects.size(), 6u);
  EXPECT_EQ(Badge(0), "");
  EXPECT_EQ(Badge(1), "1,300 coins");
  EXPECT_EQ(Badge(2), "") << "a price-0 WATCH avatar shows neither badge nor plate";
  EXPECT_EQ(Badge(3), "50 gems");
  EXPECT_EQ(Badge(4), "");
  EXPECT_EQ(Badge(5), "watch");
  EXPECT_EQ(TileOf(3)->GetComponent<Image>()->sprite(), Resources::LoadSprite("Avatars-assets/3"));
  PlaceTiles();
  Seconds(0.05);
  EXPECT_FALSE(screen->imageSelected->activeSelf()) << "it sets off 0.1 s after the list is built";
  // Now 0.15 s have passed in all, beyond the 0.1 s delay.
  Seconds(0.1);
  EXPECT_TRUE(screen->imageSelected->activeSelf());
  Seconds(2);
  EXPECT_FALSE(screen->isMoving);
  EXPECT_EQ(MarkerTile(), TileOf(0));
  // The position is relative to the tile, so zero means the marker has arrived exactly on it.
  EXPECT_EQ(screen->imageSelected->transform()->localPosition(), Vector3(0, 0, 0));
}

TEST_F(UI_AvatarSelectionTest, TappingAnOwnedAvatarMakesItCurrentAndMovesTheMarker) {
  Build();
  Open();
  PlaceTiles();
  Seconds(2);
  Tap(4);
  EXPECT_EQ(AvatarManager::GetCurrentAvatarID(), 4);
  EXPECT_EQ(topBar->Image_AvatarButton->sprite(), Resources::LoadSprite("Avatars-assets/4"));
  Seconds(2);
  EXPECT_EQ(MarkerTile(), TileOf(4));
  Tap(4);
  Seconds(2);
  EXPECT_EQ(MarkerTile(), TileOf(4)) << "the current one again: the marker settles on it again";
}

TEST_F(UI_AvatarSelectionTest, BuyingACoinAvatarWith500And200Coins) {
  // The refusal comes first, because once bought the avatar stays owned. At a price of 300, a
  // balance of 200 is left alone and 500 goes down to 200.
  const struct {
    int coins;
    bool bought;
  } cases[] = {{200, false}, {500, true}};
  Build();
  Open();
  for (const auto& c : cases) {
    data->COINS(c.coins);
    Tap(1);
    // The purchase rebuilds the tiles, and the new badge is read after a frame.
    Frames(1);
    EXPECT_EQ(data->COINS(), c.bought ? 200 : c.coins);
    EXPECT_EQ(avatars->DoesUserOwnAvatar(1), c.bought);
    EXPECT_EQ(AvatarManager::GetCurrentAvatarID(), c.bought ? 1 : 0);
    EXPECT_EQ(Badge(1), c.bought ? "" : "300 coins");
  }
  EXPECT_EQ(screen->avatarObjects.size(), 5u) << "rebuilt, not added to";
  Seconds(1.1);
  EXPECT_EQ(CoinsText(), "200") << "the top bar counted down";
}

TEST_F(UI_AvatarSelectionTest, WatchAndGemAvatarsIgnoreTaps) {
  // The balance is far above any price here, so a lack of coins cannot be why the taps do nothing.
  store->SetInt("COINS", 100000);
  Build();
  Open();
  Tap(2);
  Tap(3);
  EXPECT_EQ(AvatarManager::GetCurrentAvatarID(), 0);
  EXPECT_EQ(data->COINS(), 100000);
  EXPECT_FALSE(avatars->DoesUserOwnAvatar(3));
}

TEST_F(UI_AvatarSelectionTest, AnUnknownStoredAvatarMarksAvatarZeroAndKeepsTheStoredID) {
  store->SetInt("SG_CURRENTAVATAR", 42);
  Build();
  Open();
  PlaceTiles();
  Seconds(2);
  EXPECT_EQ(MarkerTile(), TileOf(0));
  EXPECT_EQ(topBar->Image_AvatarButton->sprite(), Resources::LoadSprite("Avatars-assets/0"));
  // The fallback to avatar 0 is for display; the stored number survives.
  EXPECT_EQ(AvatarManager::GetCurrentAvatarID(), 42);
  EXPECT_TRUE(Debug::AnyCapturedMatches("Avatar 42 has no tile"));
}

TEST_F(UI_AvatarSelectionTest, ClosedBeforeTheMarkerSetOffItSetsOffOnReopening) {
  Build();
  Open();
  GUIManager::Instance()->Back();
  // The screen stays closed for longer than the 0.1 s delay, so the marker's start falls in the
  // time it is hidden and has to be made up on reopening.
  Seconds(0.5);
  Open();
  PlaceTiles();
  Seconds(2);
  EXPECT_TRUE(screen->imageSelected->activeSelf());
  EXPECT_EQ(MarkerTile(), TileOf(0));
}

TEST(AvatarMarkerSlerpTest, InterpolatesDirectionAndLengthTogether) {
  // Halfway between lengths 1 and 3 is 2, and halfway between the two axes is 45 degrees, so x and
  // y are equal at about 1.414.
  const Vector3 half = UI_AvatarSelection::Slerp({1, 0, 0}, {0, 3, 0}, 0.5f);
  EXPECT_NEAR(glm::length(half), 2.0f, 1e-5f);
  EXPECT_NEAR(half.x, half.y, 1e-5f);
  // A zero vector has no direction to turn from, so the result is a straight blend: a quarter of 4
  // is 1.
  EXPECT_EQ(UI_AvatarSelection::Slerp({0, 0, 0}, {4, 0, 0}, 0.25f), Vector3(1, 0, 0));
}

}  // namespace
