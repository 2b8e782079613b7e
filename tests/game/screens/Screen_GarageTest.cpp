/*
 * Exercises browsing, buying and selecting cars in the garage. The fixture's constructor replaces
 * the car list and registers a prefab for each car, then sets `panels` so that Build() creates the
 * garage panel with its widgets. Each test calls Build() and then Open(), presses the screen's
 * button methods and reads the labels, bars and model. Coins, unlocks and the selection live in
 * the managers, so the purchase test checks those as well as the screen.
 */
#include "game/screens/Screen_Garage.h"

#include "MenuWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "game/gameplay/VehicleController.h"

using namespace engine;
using namespace game;

namespace {

// A car as the garage needs it: body, controller, the vehicle behaviour,
// its sounds under "All Audio Sources", and police lights when asked.
void RegisterCar(const std::string& name, bool policeLights) {
  // The name is captured by value because the function runs when a car is created, long after this
  // call has returned.
  Prefab::Register(Prefab(name, [name, policeLights] {
    GameObject* car = GameObject::Create(name);
    // Placed off the origin so that a test can tell that the garage moved the model to zero.
    car->transform()->localPosition({0, 0.5f, 2});
    car->AddComponent<BoxCollider>();
    car->AddComponent<Rigidbody>();
    car->AddComponent<CarController>();
    auto* behaviour = car->AddComponent<VehicleController>();
    GameObject* sounds = GameObject::Create("All Audio Sources", car->transform());
    sounds->AddComponent<AudioSource>();
    // The child is reachable both through the field and by its name; the screen's effect on it is
    // checked by name.
    if (policeLights) behaviour->policeLightsObject = Ref<GameObject>(GameObject::Create("Lights", car->transform()));
    return car;
  }));
}

class Screen_GarageTest : public MenuWorld {
 protected:
  Screen_GarageTest() {
    // Drops the three default cars of the base fixture, so indexes 0 to 2 are the ones made here.
    vehicleList = VehicleList();
    for (int i = 0; i < 3; ++i) {
      auto vehicle = std::make_shared<Vehicle>();
      vehicle->vehicleTemplate = "garage_test_car_" + std::to_string(i);
      vehicle->vehicleName = "Car " + std::to_string(i);
      // Only the last car is a police car, and it alone gets lights.
      vehicle->vehicleCategoryName = i == 2 ? "POLICE" : "STREET";
      // Prices are 0, 1000 and 2000, and the speed bars 0.25, 0.5 and 0.75, so each car can be
      // told apart by its values.
      vehicle->vehiclePrice = 1000 * i;
      vehicle->uiSpeed = 0.25f * static_cast<float>(i + 1);
      vehicle->uiHandling = 0.5f;
      vehicle->uiAccelaration = 0.75f;
      vehicle->uiNos = 1;
      // Has to come before the move below, which leaves `vehicle` empty.
      RegisterCar(vehicle->vehicleTemplate, /*policeLights=*/i == 2);
      vehicleList.Add(std::move(vehicle));
    }
    // Runs during Build(), so `screen` is null until then.
    panels = [this](Transform*) {
      GameObject* panel = Panel("Garage", KTScreenName::Garage);
      screen = panel->AddComponent<Screen_Garage>();
      screen->text_Title = "GARAGE";
      // Created without a parent and left at the origin, so the model's world position is zero
      // too.
      screen->vehicleParent = Ref<Transform>(GameObject::Create("VehicleSpot")->transform());
      screen->vehicleName = RefTo(Widget<Text>("Name", panel->transform()));
      screen->vehicleCategory = RefTo(Widget<Text>("Category", panel->transform()));
      screen->vehiclePriceText = RefTo(Widget<Text>("Price", panel->transform()));
      screen->buyButton = RefTo(Widget<Button>("Button_BuyVehicle", panel->transform()));
      screen->lockSprite = RefTo(Widget<Image>("Lock", panel->transform()));
      screen->speedFillBar = RefTo(Widget<Image>("Speed", panel->transform()));
      screen->handlingFillBar = RefTo(Widget<Image>("Handling", panel->transform()));
      screen->accelFillBar = RefTo(Widget<Image>("Accel", panel->transform()));
      screen->nosFillBar = RefTo(Widget<Image>("Nos", panel->transform()));
    };
  }
  void Open() {
    GUIManager::Instance()->OpenScreenExplicitly(KTScreenName::Garage);
    // A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_EQ(Current(), KTScreenName::Garage);
  }
  std::string Shown() const { return screen->vehicleName->text(); }
  // True when the buy button and the lock are both shown; false means that at least one of them is
  // hidden.
  bool Locked() const { return screen->buyButton->gameObject()->activeSelf() && screen->lockSprite->gameObject()->activeSelf(); }

  Screen_Garage* screen = nullptr;
};

TEST_F(Screen_GarageTest, OpensOnTheSelectedCarAsAStillSilentModel) {
  Build();
  Open();
  EXPECT_EQ(Title(), "GARAGE");
  EXPECT_EQ(Shown(), "Car 0");
  EXPECT_FALSE(Locked());
  GameObject* model = screen->currentVehicleObject.Get();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->transform()->parent(), screen->vehicleParent.Get());
  EXPECT_EQ(model->transform()->localPosition(), Vector3(0, 0, 0));
  EXPECT_TRUE(model->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_FALSE(model->GetComponent<CarController>()->enabled());
  EXPECT_FALSE(model->transform()->Find("All Audio Sources")->gameObject()->activeSelf());
  // A second of simulation would pull a body that is not kinematic down from its place.
  Seconds(1);
  EXPECT_EQ(model->transform()->position(), Vector3(0, 0, 0)) << "physics leaves it alone";
}

TEST_F(Screen_GarageTest, PanelShowsNamePriceBarsAndLock) {
  Build();
  Open();
  // One step from Car 0 to Car 1, whose speed of 0.25 * 2 gives the 0.5 expected below.
  screen->Button_RightClicked();
  EXPECT_EQ(Shown(), "Car 1");
  EXPECT_EQ(screen->vehicleCategory->text(), "STREET");
  EXPECT_EQ(screen->vehiclePriceText->text(), "1000") << "no digit grouping";
  EXPECT_FLOAT_EQ(screen->speedFillBar->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(screen->handlingFillBar->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(screen->accelFillBar->fillAmount(), 0.75f);
  EXPECT_FLOAT_EQ(screen->nosFillBar->fillAmount(), 1);
  EXPECT_TRUE(Locked());
  // Counted a frame later, when the model of Car 0 has gone.
  Frames(1);
  EXPECT_EQ(screen->vehicleParent->childCount(), 1) << "one model at a time";
}

TEST_F(Screen_GarageTest, BrowsingWrapsBothWaysAndPoliceLightsGoOff) {
  Build();
  Open();
  // Left from index 0 wraps to 2, the car with the lights; right from 2 wraps back to 0.
  screen->Button_LeftClicked();
  EXPECT_EQ(Shown(), "Car 2");
  EXPECT_FALSE(screen->currentVehicleObject->transform()->Find("Lights")->gameObject()->activeSelf());
  screen->Button_RightClicked();
  EXPECT_EQ(Shown(), "Car 0");
}

TEST_F(Screen_GarageTest, BuyingAtThePriceUnlocksLeavesZeroAndDoesNotSelect) {
  const struct {
    int coins;
    bool bought;
  } cases[] = {{999, false}, {1000, true}};
  Build();
  Open();
  screen->Button_RightClicked();
  // The cases run in order on the same car, priced 1000. With 999 coins nothing is bought and the
  // coins stay; with 1000 the car unlocks and 0 is left. The failing case has to come first,
  // because the purchase lasts.
  for (const auto& c : cases) {
    data->COINS(c.coins);
    screen->Button_BuyVehicleClicked();
    EXPECT_EQ(data->COINS(), c.bought ? 0 : c.coins);
    EXPECT_EQ(vehicles->IsVehicleUnlocked(vehicleList[1].get()), c.bought);
    EXPECT_EQ(Locked(), !c.bought);
  }
  EXPECT_EQ(vehicles->GetCurrentSelectedVehicle(), vehicleList[0]);
  // Buying left Car 0 selected; the selection moves to Car 1 with this call.
  screen->Button_SelectClicked();
  EXPECT_EQ(vehicles->GetCurrentSelectedVehicle(), vehicleList[1]);
}

TEST_F(Screen_GarageTest, ReopeningShowsTheSelectedCarNotTheLastBrowsed) {
  Build();
  Open();
  // Two steps leave Car 2 on show, but it is never selected, so the reopened screen starts from
  // Car 0 again.
  screen->Button_RightClicked();
  screen->Button_RightClicked();
  GUIManager::Instance()->Back();
  Open();
  EXPECT_EQ(Shown(), "Car 0");
}

}  // namespace
