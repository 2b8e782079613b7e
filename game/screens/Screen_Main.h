#pragma once
// The menu scene's first screen: PLAY into the garage, the promoted app,
// the exit control, and a test control that adds coins. While it shows, the
// top bar has no back button; any full-screen screen opened over it gets one.
// Showing it also undoes a paused game: time runs and the audio plays.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutBinding.h"

namespace engine {
class GameObject;
}

namespace game {

class Screen_Main : public engine::Behaviour {
 public:
  // What its layout file may fill and bind.
  static void DeclareLayout(engine::LayoutBinding<Screen_Main>& layout);

  std::string text_Title = "NITRO RAMPS";
  // The app the cross-promotion button opens in the store.
  std::string promotedAppId = "com.nitroramps.stuntcity";

  // Feedback, then the garage: every visit starts by picking the car.
  void Button_PlayClicked();
  void Button_CrossPromoClicked();
  // Test control: 100,000 coins more.
  void Button_DummyAddCoins();
  void ExitButtonClick();
  // Parks a vehicle model as a still display piece at its parent's origin.
  void SetVehicleSetting(engine::GameObject* currentVehicle);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
