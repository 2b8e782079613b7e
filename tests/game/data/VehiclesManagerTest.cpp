/*
 * Checks the manager that holds the vehicle list, which vehicles are owned and which one is
 * selected, with both facts kept in PlayerPrefs. All tests but the scene-load one create the
 * manager through Make, call it, then compare its answers with the raw stored keys. Vehicles are
 * recognised by address and stored by list position, so the tests hold on to the shared records.
 * Where a second manager follows, the first object is destroyed and a frame is run before the next
 * is made.
 */
#include <gmock/gmock.h>

#include "DataFixtures.h"
#include "GameWorld.h"
#include "game/content/MainMenuScene.h"
#include "game/data/VehiclesManager.h"

using namespace engine;
using namespace game;
using datatest::Vehicles;

namespace {

class VehiclesManagerTest : public GameWorldTest {
 protected:
  // The callback captures the list by reference and moves from it, so it must run before Make
  // returns. Callers that keep their own copy of the list still share the same vehicle records.
  VehiclesManager* Make(VehicleList list) {
    return datatest::Spawn<VehiclesManager>("VehiclesManager",
                                            [&](VehiclesManager& m) { m.vehicleList = std::move(list); });
  }
};

TEST_F(VehiclesManagerTest, FreshInstallOwnsAndSelectsOnlyTheFirstVehicle) {
  VehiclesManager* m = Make(Vehicles(4));
  EXPECT_EQ(VehiclesManager::Instance(), m);
  EXPECT_EQ(PlayerPrefs::GetInt("Vehicle0Unlocked"), 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(m->IsVehicleUnlocked(m->vehicleList[i].get()), i == 0) << i;
  EXPECT_EQ(m->GetCurrentSelectedVehicle(), m->vehicleList[0]);
  EXPECT_FALSE(PlayerPrefs::HasKey("currentSelectedVehicle"));  // read, not written
}

TEST_F(VehiclesManagerTest, BrowsingGoesRoundInACircle) {
  // With 3 vehicles, going on from 2 wraps to 0 and back from 0 wraps to 2. An unknown vehicle
  // must give the last one going back: plain (-1 - 1 + 3) % 3 would give 1, not 2.
  const struct {
    int count;
    int from;  // -1: a vehicle that is not in the list
    int next;
    int previous;
  } cases[] = {
      {3, 0, 1, 2}, {3, 1, 2, 0}, {3, 2, 0, 1}, {1, 0, 0, 0}, {3, -1, 0, 2}, {1, -1, 0, 0},
  };
  const Vehicle stray;
  for (const auto& c : cases) {
    VehiclesManager* m = Make(Vehicles(c.count));
    const Vehicle* from = c.from < 0 ? &stray : m->vehicleList[c.from].get();
    EXPECT_EQ(m->GetNextVehicle(from), m->vehicleList[c.next]) << c.count << " vehicles, from " << c.from;
    EXPECT_EQ(m->GetPreviousVehicle(from), m->vehicleList[c.previous]) << c.count << " vehicles, from " << c.from;
    // The object is gone only after a frame, and the next round needs Instance() free.
    Destroy(m->gameObject());
    Frames(1);
  }
  // There is no position to wrap to, and a modulo by the count would divide by zero.
  VehiclesManager* empty = Make({});
  EXPECT_EQ(empty->GetNextVehicle(nullptr), nullptr);
  EXPECT_EQ(empty->GetPreviousVehicle(nullptr), nullptr);
}

TEST_F(VehiclesManagerTest, TheSelectionSurvivesARestart) {
  VehicleList list = Vehicles(3);
  VehiclesManager* m = Make(list);
  m->SetCurrentSelectedVehicle(list[1].get());  // ownership is the garage's check
  EXPECT_EQ(PlayerPrefs::GetInt("currentSelectedVehicle"), 1);
  Destroy(m->gameObject());
  Frames(1);
  ASSERT_EQ(VehiclesManager::Instance(), nullptr);

  VehiclesManager* again = Make(list);
  EXPECT_EQ(again->currentSelectedVehicle(), list[1]);
  // Selected yet still locked: selection and ownership are stored separately.
  EXPECT_FALSE(again->IsVehicleUnlocked(list[1].get()));
}

TEST_F(VehiclesManagerTest, UnlockingIsStoredByPositionAndRepeatingItChangesNothing) {
  VehicleList list = Vehicles(3);
  VehiclesManager* m = Make(list);
  m->UnlockVehicle(list[2].get());
  m->UnlockVehicle(list[2].get());
  m->UnlockVehicle(list[0].get());
  EXPECT_EQ(PlayerPrefs::GetInt("Vehicle2Unlocked"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Vehicle0Unlocked"), 1);
  EXPECT_FALSE(m->IsVehicleUnlocked(list[1].get()));
  EXPECT_EQ(m->GetCurrentSelectedVehicle(), list[0]);  // unlocking does not select

  // Lookup goes by address, so a copy with equal values has index -1, which counts as locked.
  const Vehicle lookalike = *list[1];  // same values, another record
  EXPECT_EQ(m->GetCurrentVehicleIndex(&lookalike), -1);
  EXPECT_FALSE(m->IsVehicleUnlocked(&lookalike));
  PlayerPrefs::SetInt("Vehicle1Unlocked", 2);  // only exactly 1 means owned
  EXPECT_FALSE(m->IsVehicleUnlocked(list[1].get()));
}

TEST_F(VehiclesManagerTest, AStoredSelectionOutsideTheListYieldsNoVehicleAndIsKept) {
  VehiclesManager* m = Make(Vehicles(3));
  // 3 is the first index past the end of three vehicles, and -2 lies below the start.
  for (int stored : {3, 12, -2}) {
    Debug::ClearCapture();
    PlayerPrefs::SetInt("currentSelectedVehicle", stored);
    EXPECT_EQ(m->currentSelectedVehicle(), nullptr) << stored;
    EXPECT_TRUE(Debug::AnyCapturedMatches("currentSelectedVehicle holds " + std::to_string(stored) +
                                          ", outside the 3 vehicles"))
        << stored;
    EXPECT_EQ(PlayerPrefs::GetInt("currentSelectedVehicle"), stored);
  }
}

TEST_F(VehiclesManagerTest, SelectingAVehicleOutsideTheListKeepsTheSelection) {
  VehicleList list = Vehicles(3);
  VehiclesManager* m = Make(list);
  // Index 2 differs from the default of 0, so a silent reset to the default would show.
  m->SetCurrentSelectedVehicle(list[2].get());
  const Vehicle stray;
  m->SetCurrentSelectedVehicle(&stray);
  m->currentSelectedVehicle(nullptr);
  EXPECT_EQ(m->GetCurrentSelectedVehicle(), list[2]);
  EXPECT_TRUE(Debug::AnyCapturedMatches("not in the catalogue; the selection is unchanged"));
}

TEST_F(VehiclesManagerTest, ALaterMenuLoadKeepsTheFirstManager) {
  GameCatalogue catalogue;
  catalogue.vehicleList = Vehicles(2);
  // Declared after the catalogue, so it is destroyed first and covers both scene loads.
  datatest::CatalogueInUse use(catalogue);
  LoadShippedLayouts();
  world.RegisterScene("MainMenu", [] { MainMenuScene::Build(); });
  world.LoadScene("MainMenu");
  world.FlushSceneLoad();
  VehiclesManager* first = VehiclesManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->vehicleList[1], catalogue.vehicleList[1]);
  EXPECT_EQ(PlayerPrefs::GetInt("Vehicle0Unlocked"), 1);

  // With the key removed, it can return to 1 only if something writes it during the second load.
  PlayerPrefs::DeleteKey("Vehicle0Unlocked");
  world.LoadScene("MainMenu");
  Frames(2);
  EXPECT_EQ(VehiclesManager::Instance(), first);
  EXPECT_EQ(FindObjectsOfType<VehiclesManager>(true).size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("Vehicle0Unlocked"), 1);  // the copy unlocked it on its way out
}

}  // namespace
