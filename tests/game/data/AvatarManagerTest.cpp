/*
 * Covers who owns which avatar, how a purchase is paid and recorded, and how long an AvatarManager
 * lives. A purchase takes two calls: CanUserBuyItem charges the coins held by AppDataManager, and
 * BuyAvatar then stores ownership and the selection without charging again. Ownership combines the
 * manager's avatar list with unlock flags in PlayerPrefs, while the selected ID lives in the store
 * alone. The manager is rebuilt with each menu scene, unlike the coin holder, which stays across
 * loads.
 */
#include <gmock/gmock.h>

#include <climits>

#include "DataFixtures.h"
#include "GameWorld.h"
#include "game/content/MainMenuScene.h"
#include "game/data/AppDataManager.h"
#include "game/data/AvatarManager.h"
#include "game/data/CoinsView.h"

using namespace engine;
using namespace game;
using Buy = UserAvatar::BuyType;

namespace {

class CountingTopBar : public CoinsView {
 public:
  std::vector<int> previousValues;
  void Awake() override { CoinsView::Register(this); }
  void UpdateUI(int previousCoinsValue) override { previousValues.push_back(previousCoinsValue); }
};

// The list is filled through Spawn so that it is complete before the manager's callbacks run. It
// holds a free avatar of each buy type and priced SOFT and HARD ones, which separates the effect
// of the price from that of the type.
class AvatarManagerTest : public GameWorldTest {
 protected:
  AvatarManagerTest() {
    data = GameObject::Create("AppDataManager")->AddComponent<AppDataManager>();
    avatars = datatest::Spawn<AvatarManager>("AvatarManager", [](AvatarManager& m) {
      m.avatars = {
          {0, Buy::SOFT, 0},  {1, Buy::HARD, 0},   {2, Buy::WATCH, 0},
          {3, Buy::SOFT, 300}, {4, Buy::SOFT, 300}, {5, Buy::HARD, 50},
      };
    });
  }
  AppDataManager* data;
  AvatarManager* avatars;
};

TEST_F(AvatarManagerTest, FreshInstallOwnsExactlyTheFreeSoftAndHardAvatars) {
  EXPECT_EQ(AvatarManager::Instance(), avatars);
  EXPECT_EQ(AvatarManager::GetCurrentAvatarID(), 0);
  const struct {
    int id;
    bool owned;
  } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}, {4, false}, {5, false}, {77, false}};
  for (const auto& c : cases) EXPECT_EQ(avatars->DoesUserOwnAvatar(c.id), c.owned) << "avatar " << c.id;
  // An unknown ID gives null, so the tests assert the pointer before they read a price through it.
  EXPECT_EQ(avatars->GetAvatar(77), nullptr);
  ASSERT_NE(avatars->GetAvatar(3), nullptr);
  EXPECT_EQ(avatars->GetAvatar(3)->price, 300);
}

TEST_F(AvatarManagerTest, UnlockFlagsOwnPricedAndWatchAvatars) {
  AvatarManager::UnlockAvatar(2);
  AvatarManager::UnlockAvatar(5);
  EXPECT_TRUE(avatars->DoesUserOwnAvatar(2));  // a free WATCH avatar needs its flag
  EXPECT_TRUE(avatars->DoesUserOwnAvatar(5));
  EXPECT_EQ(PlayerPrefs::GetInt("SG_ISAVATARUNLOCKED2"), 1);
  PlayerPrefs::SetInt("SG_ISAVATARUNLOCKED3", 7);  // only exactly 1 counts
  EXPECT_FALSE(avatars->DoesUserOwnAvatar(3));
  AvatarManager::UnlockAvatar(77);  // no such avatar: the flag alone owns nothing
  EXPECT_FALSE(avatars->DoesUserOwnAvatar(77));
}

TEST_F(AvatarManagerTest, PaymentTakesTheCoinsOnlyWhenTheBalancesCoverIt) {
  // A true result means the coins are already gone: 500 less 300 leaves 200. A refusal changes
  // nothing, and a price equal to the balance is accepted and leaves 0.
  const struct {
    int balance;
    int coins;
    int gems;
    bool paid;
    int after;
  } cases[] = {
      {500, 300, 0, true, 200},
      {200, 300, 0, false, 200},
      {300, 300, 0, true, 0},
      {500, 0, 1, false, 500},  // nothing grants gems
      {0, 0, 0, true, 0},
  };
  for (const auto& c : cases) {
    data->COINS(c.balance);
    // Cleared per row, otherwise the log line of an earlier refusal would still match in a later
    // paid row.
    Debug::ClearCapture();
    EXPECT_EQ(AvatarManager::CanUserBuyItem(c.coins, c.gems), c.paid) << c.balance << " for " << c.coins;
    EXPECT_EQ(data->COINS(), c.after) << c.balance << " for " << c.coins;
    EXPECT_EQ(Debug::AnyCapturedMatches("^HH$"), !c.paid) << c.balance << " for " << c.coins;
  }
  EXPECT_FALSE(PlayerPrefs::HasKey("SG_GEMS"));  // gems are only read
}

TEST_F(AvatarManagerTest, BuyingSelectsAndOwnsWithoutTouchingTheCoins) {
  data->COINS(500);
  // The payment has to come first, since BuyAvatar leaves the balance as it finds it. The 200 left
  // over also sets up the refusal below, where 300 is asked again.
  ASSERT_TRUE(AvatarManager::CanUserBuyItem(300, 0));
  AvatarManager::BuyAvatar(4, 300, 0);
  EXPECT_EQ(AvatarManager::GetCurrentAvatarID(), 4);
  EXPECT_TRUE(avatars->DoesUserOwnAvatar(4));
  EXPECT_EQ(data->COINS(), 200);
  EXPECT_EQ(PlayerPrefs::GetInt("SG_CURRENTAVATAR"), 4);

  // A failed payment leaves coins, ownership and the current avatar alone.
  ASSERT_FALSE(AvatarManager::CanUserBuyItem(300, 0));
  EXPECT_EQ(data->COINS(), 200);
  EXPECT_FALSE(avatars->DoesUserOwnAvatar(3));
  EXPECT_EQ(AvatarManager::GetCurrentAvatarID(), 4);
}

TEST_F(AvatarManagerTest, PaymentTellsTheTopBarTheBalanceBefore) {
  auto* bar = GameObject::Create("TopBar")->AddComponent<CountingTopBar>();
  data->COINS(500);
  AvatarManager::CanUserBuyItem(300, 0);
  AvatarManager::CanUserBuyItem(300, 0);  // refused: no notification
  // The first 500 is the default balance before the explicit write, the second the balance before
  // the payment. At 200 coins the second payment is refused.
  EXPECT_THAT(bar->previousValues, ::testing::ElementsAre(500, 500));
}

TEST_F(AvatarManagerTest, CoinArithmeticSaturatesInsteadOfWrapping) {
  // Results are held between INT_MIN and INT_MAX. The amount is 64 bits wide, and 100 + INT64_MAX
  // does not fit in 64 bits either, so adding in a wider type and clamping afterwards would not
  // cover that row.
  const struct {
    int balance;
    int64_t amount;
    int after;
  } cases[] = {
      {500, 1000, 1500},
      {500, -300, 200},
      {INT_MAX - 10, 1000, INT_MAX},
      {INT_MAX, INT_MAX, INT_MAX},
      {INT_MIN + 5, -100, INT_MIN},
      {100, INT64_MAX, INT_MAX},
      {100, INT64_MIN, INT_MIN},
      {INT_MAX, 0, INT_MAX},
  };
  for (const auto& c : cases) {
    data->COINS(c.balance);
    data->AddCoins(c.amount);
    EXPECT_EQ(data->COINS(), c.after) << c.balance << " + " << c.amount;
  }
  // A negative price would be a gain: it saturates as well.
  data->COINS(INT_MAX - 1);
  EXPECT_TRUE(AvatarManager::CanUserBuyItem(-50, 0));
  EXPECT_EQ(data->COINS(), INT_MAX);
  // INT_MIN has no positive counterpart in int, so the price cannot be negated in that type before
  // it is added.
  EXPECT_TRUE(AvatarManager::CanUserBuyItem(INT_MIN, 0));
  EXPECT_EQ(data->COINS(), INT_MAX);
}

TEST_F(AvatarManagerTest, WithoutACoinHolderNothingIsBought) {
  Destroy(data->gameObject());
  Frames(1);
  // Even a price of 0 is refused here, although it is accepted when a coin holder exists with a
  // balance of 0.
  EXPECT_FALSE(AvatarManager::CanUserBuyItem(0, 0));
  EXPECT_FALSE(PlayerPrefs::HasKey("COINS"));
}

TEST_F(AvatarManagerTest, ASecondManagerRemovesItselfAndTheStoreOnlyQueriesNeedNone) {
  datatest::Spawn<AvatarManager>("AvatarManager2", [](AvatarManager&) {});
  Frames(1);
  EXPECT_EQ(AvatarManager::Instance(), avatars);
  EXPECT_EQ(FindObjectsOfType<AvatarManager>(true).size(), 1u);

  // The gameplay scene has no avatar manager; its top bar still reads the avatar.
  AvatarManager::SetCurrentAvatar(3);
  Destroy(avatars->gameObject());
  Frames(1);
  EXPECT_EQ(AvatarManager::Instance(), nullptr);
  EXPECT_EQ(AvatarManager::GetCurrentAvatarID(), 3);
}

TEST_F(AvatarManagerTest, EachMenuLoadBringsItsOwnManagerFromTheCatalogue) {
  // The fixture's manager has to go first: a second manager removes itself, so the menu's own
  // would vanish and avatar 9 would not be found.
  Destroy(avatars->gameObject());
  Frames(1);
  GameCatalogue catalogue;
  catalogue.avatars = {{0, Buy::SOFT, 0}, {9, Buy::SOFT, 900}};
  // Needs a name: an unnamed temporary would be destroyed at the end of the statement and put the
  // previous catalogue back before the menu is built.
  datatest::CatalogueInUse use(catalogue);
  LoadShippedLayouts();
  world.RegisterScene("MainMenu", [] { MainMenuScene::Build(); });
  world.RegisterScene("GamePlay", [] { GameObject::Create("Track"); });
  world.LoadScene("MainMenu");
  world.FlushSceneLoad();
  AvatarManager* first = AvatarManager::Instance();
  ASSERT_NE(first, nullptr);
  // ID 9 sits at position 1 of the list, so this also shows that the lookup goes by ID and not by
  // position.
  ASSERT_NE(first->GetAvatar(9), nullptr);
  EXPECT_EQ(first->GetAvatar(9)->price, 900);

  world.LoadScene("GamePlay");
  Frames(1);
  EXPECT_EQ(AvatarManager::Instance(), nullptr);  // not kept across loads
  world.LoadScene("MainMenu");
  Frames(1);
  ASSERT_NE(AvatarManager::Instance(), nullptr);
  EXPECT_EQ(FindObjectsOfType<AvatarManager>(true).size(), 1u);
}

}  // namespace
