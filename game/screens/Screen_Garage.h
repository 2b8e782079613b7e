#pragma once
// The garage: one vehicle at a time as a still, silent 3D display model at
// `vehicleParent`, with its name, category, price and four rating bars.
// Left and right browse the catalogue in a circle, BUY takes the price and
// unlocks (it does not select), SELECT makes the shown vehicle the one to
// drive. Opening the garage always shows the selected vehicle.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutBinding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/Vehicle.h"

namespace game {

class Screen_Garage : public engine::Behaviour {
 public:
  // What its layout file may fill and bind.
  static void DeclareLayout(engine::LayoutBinding<Screen_Garage>& layout);

  engine::Ref<engine::Transform> vehicleParent;
  engine::Ref<engine::Text> vehicleCategory;
  engine::Ref<engine::Text> vehicleName;
  engine::Ref<engine::Text> vehiclePriceText;
  engine::Ref<engine::Button> buyButton;
  engine::Ref<engine::Image> lockSprite;
  engine::Ref<engine::Image> speedFillBar;
  engine::Ref<engine::Image> handlingFillBar;
  engine::Ref<engine::Image> accelFillBar;
  engine::Ref<engine::Image> nosFillBar;
  std::string text_Title = "GARAGE";
  engine::Ref<engine::GameObject> currentVehicleObject;
  VehicleRef currentVehicle;
  // Optional: the display set (camera, lights, backdrop) that draws the
  // model behind the UI; on only while the garage shows, so the other
  // screens do not pay for a scene nobody sees.
  engine::Ref<engine::GameObject> garageDisplay;

  void CreateVehicle(const VehicleRef& vehicle);
  void ClearParent();
  void SetVehicleOnUI();
  void SetVehicleInGarage();
  void Button_LeftClicked();
  void Button_RightClicked();
  void Button_BuyVehicleClicked();
  void Button_SelectClicked();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
