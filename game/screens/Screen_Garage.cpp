/*
 * Shows one vehicle at a time, with CreateVehicle as the single path for opening, browsing and
 * buying: it clears the spot, builds the model, records both as current, then refreshes the UI and
 * stills the model. The buttons work from currentVehicle, the one on show, which may differ from
 * the stored selection until SELECT writes it back. Spending and unlocking go through the data
 * managers, and the screen is then rebuilt from their state.
 */
#include "game/screens/Screen_Garage.h"

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarSounds.h"
#include "game/data/AppDataManager.h"
#include "game/data/VehiclesManager.h"
#include "game/framework/ButtonFeedback.h"
#include "game/gameplay/VehicleController.h"
#include "game/screens/TopBar.h"

namespace game {
namespace {

// Disables the driving component and leaves the object active, so the model stays visible.
void TurnOffCar(engine::GameObject* model) {
  if (auto* car = model->GetComponent<engine::CarController>()) car->enabled(false);
}

void Fill(const engine::Ref<engine::Image>& bar, float amount) {
  if (engine::Image* image = bar.Get()) image->fillAmount(amount);
}

}  // namespace

// vehicleParent and garageDisplay are not among the names bound here, so a layout file cannot fill
// them through this list.
void Screen_Garage::DeclareLayout(engine::LayoutBinding<Screen_Garage>& layout) {
  layout.Handler("Button_LeftClicked", &Screen_Garage::Button_LeftClicked);
  layout.Handler("Button_RightClicked", &Screen_Garage::Button_RightClicked);
  layout.Handler("Button_BuyVehicleClicked", &Screen_Garage::Button_BuyVehicleClicked);
  layout.Handler("Button_SelectClicked", &Screen_Garage::Button_SelectClicked);
  layout.Field("vehicleCategory", &Screen_Garage::vehicleCategory);
  layout.Field("vehicleName", &Screen_Garage::vehicleName);
  layout.Field("vehiclePriceText", &Screen_Garage::vehiclePriceText);
  layout.Field("buyButton", &Screen_Garage::buyButton);
  layout.Field("lockSprite", &Screen_Garage::lockSprite);
  layout.Field("speedFillBar", &Screen_Garage::speedFillBar);
  layout.Field("handlingFillBar", &Screen_Garage::handlingFillBar);
  layout.Field("accelFillBar", &Screen_Garage::accelFillBar);
  layout.Field("nosFillBar", &Screen_Garage::nosFillBar);
  layout.Field("text_Title", &Screen_Garage::text_Title);
}

void Screen_Garage::OnEnable() {
  if (engine::GameObject* display = garageDisplay.Get()) display->SetActive(true);
  if (const VehiclesManager* vehicles = VehiclesManager::Instance()) {
    CreateVehicle(vehicles->GetCurrentSelectedVehicle());
  }
  if (TopBar* bar = TopBar::Instance()) {
    if (engine::Text* title = bar->text_topBarTitle.Get()) title->text(text_Title);
  }
}

void Screen_Garage::OnDisable() {
  if (engine::GameObject* display = garageDisplay.Get()) display->SetActive(false);
}

void Screen_Garage::ClearParent() {
  engine::Transform* spot = vehicleParent.Get();
  if (!spot) return;
  // Walks a copy of the child list, so nothing done to a child can disturb the iteration.
  for (engine::Transform* child : std::vector<engine::Transform*>(spot->children())) {
    // Gone from view now; freed at the end of the frame.
    child->gameObject()->SetActive(false);
    engine::Destroy(child->gameObject());
  }
}

void Screen_Garage::CreateVehicle(const VehicleRef& vehicle) {
  // A stored selection past the end of the catalogue gives none: keep the
  // garage as it is rather than show an empty spot.
  if (!vehicle) return;
  // The old model goes before the new one is looked up: a vehicle without a template leaves the
  // spot empty while its name and price still appear.
  ClearParent();
  const engine::Prefab* model = vehicle->FindTemplate();
  if (!model || !vehicleParent) {
    engine::Debug::LogError("Garage: no model '" + vehicle->vehicleTemplate + "' for " + vehicle->vehicleName);
    // The empty reference makes SetVehicleInGarage return early, where the old one would point it
    // at the model just cleared away.
    currentVehicleObject = {};
  } else {
    engine::GameObject* shown = engine::Instantiate(*model, vehicleParent.Get());
    currentVehicleObject = engine::Ref<engine::GameObject>(shown);
    TurnOffCar(shown);
    if (auto* controller = shown->GetComponent<VehicleController>()) {
      if (engine::GameObject* lights = controller->policeLightsObject.Get()) lights->SetActive(false);
    }
  }
  // Set even when the model is missing, because left and right step from this vehicle. Otherwise
  // browsing would keep running into the same entry from the same side.
  currentVehicle = vehicle;
  SetVehicleOnUI();
  // Needs currentVehicleObject from the steps above, so it has to come after them.
  SetVehicleInGarage();
}

void Screen_Garage::SetVehicleOnUI() {
  if (!currentVehicle) return;
  if (engine::Text* name = vehicleName.Get()) name->text(currentVehicle->vehicleName);
  if (engine::Text* category = vehicleCategory.Get()) category->text(currentVehicle->vehicleCategoryName);
  if (engine::Text* price = vehiclePriceText.Get()) price->text(std::to_string(currentVehicle->vehiclePrice));
  Fill(speedFillBar, currentVehicle->uiSpeed);
  Fill(handlingFillBar, currentVehicle->uiHandling);
  Fill(accelFillBar, currentVehicle->uiAccelaration);
  Fill(nosFillBar, currentVehicle->uiNos);
  const VehiclesManager* vehicles = VehiclesManager::Instance();
  // Without a manager nothing can confirm the unlock, so the vehicle shows as locked. The buy
  // button and the lock follow this one value and cannot disagree.
  const bool locked = !vehicles || !vehicles->IsVehicleUnlocked(currentVehicle.get());
  if (engine::Button* buy = buyButton.Get()) buy->gameObject()->SetActive(locked);
  if (engine::Image* lock = lockSprite.Get()) lock->gameObject()->SetActive(locked);
}

void Screen_Garage::SetVehicleInGarage() {
  engine::GameObject* model = currentVehicleObject.Get();
  if (!model) return;
  // Kinematic, so gravity and contacts do not move the display model off its spot.
  if (auto* body = model->GetComponent<engine::Rigidbody>()) body->isKinematic(true);
  TurnOffCar(model);
  for (engine::Transform* child : model->transform()->children()) {
    // The sounds sit under a child found by this name; switching that child off is what keeps the
    // model silent.
    if (child->gameObject()->name() == engine::CarSounds::kHolderName) child->gameObject()->SetActive(false);
  }
  // Puts the model exactly on its parent, whatever offset its template carries.
  model->transform()->localPosition({0, 0, 0});
}

void Screen_Garage::Button_LeftClicked() {
  if (const VehiclesManager* vehicles = VehiclesManager::Instance()) {
    // Steps from the vehicle on show, not from the stored selection, which browsing leaves alone.
    CreateVehicle(vehicles->GetPreviousVehicle(currentVehicle.get()));
  }
  ButtonFeedback::Play();
}

void Screen_Garage::Button_RightClicked() {
  if (const VehiclesManager* vehicles = VehiclesManager::Instance()) {
    CreateVehicle(vehicles->GetNextVehicle(currentVehicle.get()));
  }
  ButtonFeedback::Play();
}

void Screen_Garage::Button_BuyVehicleClicked() {
  AppDataManager* data = AppDataManager::Instance();
  VehiclesManager* vehicles = VehiclesManager::Instance();
  // Having exactly the price is enough: 500 coins buy a vehicle for 500.
  if (data && vehicles && currentVehicle && data->COINS() >= currentVehicle->vehiclePrice) {
    vehicles->UnlockVehicle(currentVehicle.get());
    // Spending is adding a negative amount, so a price of 500 adds -500. The price is widened to
    // 64 bits before its sign changes.
    data->AddCoins(-int64_t{currentVehicle->vehiclePrice});
    // Rebuilds the same vehicle so that the buy button and the lock are worked out again from the
    // new unlock state.
    CreateVehicle(currentVehicle);
  }
  ButtonFeedback::Play();
}

void Screen_Garage::Button_SelectClicked() {
  if (VehiclesManager* vehicles = VehiclesManager::Instance(); vehicles && currentVehicle) {
    vehicles->SetCurrentSelectedVehicle(currentVehicle.get());
  }
  ButtonFeedback::Play();
}

}  // namespace game
