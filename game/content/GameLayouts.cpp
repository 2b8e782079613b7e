#include "game/content/GameLayouts.h"

#include "engine/ui/LayoutBinding.h"
#include "engine/ui/LayoutLibrary.h"
#include "game/framework/KTScreen.h"
#include "game/framework/Screen_RatingPopUp.h"
#include "engine/vehicle/Joystick.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/PedalControl.h"
#include "engine/vehicle/SteeringWheel.h"
#include "game/gameplay/Booster.h"
#include "game/gameplay/BrakeController.h"
#include "game/gameplay/DragArea.h"
#include "game/screens/BottomBar.h"
#include "game/screens/ScreenOpener.h"
#include "game/screens/Screen_GameLoader.h"
#include "game/screens/Screen_GameplayHUD.h"
#include "game/screens/Screen_Garage.h"
#include "game/screens/Screen_HudStart.h"
#include "game/screens/Screen_LevelFailed.h"
#include "game/screens/Screen_LevelSelect.h"
#include "game/screens/Screen_LevelWin.h"
#include "game/screens/Screen_Main.h"
#include "game/screens/Screen_ModeSelect.h"
#include "game/screens/Screen_Pause.h"
#include "game/screens/Screen_Revive.h"
#include "game/screens/Screen_Settings.h"
#include "game/screens/StarHandler.h"
#include "game/screens/TopBar.h"
#include "game/screens/UI_AvatarSelection.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// A KTScreenName field, written by its name ("Garage").
template <typename T>
void ScreenNameField(engine::LayoutBinding<T>& binding, KTScreenName T::*member) {
  binding.Custom("screenName", [member](const Json& v, engine::LayoutFieldContext& c,
                                        std::function<void(T&, const engine::LayoutBuild&)>& out) {
    KTScreenName name{};
    if (!v.is_string() || !ParseKTScreenName(v.get<std::string>(), name)) {
      return c.Fail("expected a screen name (Main, Garage, ..., RatingPopUp, GameLoader)");
    }
    out = [member, name](T& s, const engine::LayoutBuild&) { s.*member = name; };
    return true;
  });
}

void RegisterScreenMark() {
  auto mark = engine::RegisterLayoutComponent<KTScreen>("KTScreen");
  ScreenNameField(mark, &KTScreen::screenName);
  mark.Field("fullScreen", &KTScreen::fullScreen);
  mark.Field("firstScreen", &KTScreen::firstScreen);
}

// The HUD's driving controls: the vehicle package's on-screen controls, the
// boost button over its gauge, the brake, and the drag area.
void RegisterDrivingControls() {
  auto controls = engine::RegisterLayoutComponent<engine::MobileControls>("MobileControls");
  controls.Field("gasPedal", &engine::MobileControls::gasPedal);
  controls.Field("brakePedal", &engine::MobileControls::brakePedal);
  controls.Field("leftButton", &engine::MobileControls::leftButton);
  controls.Field("rightButton", &engine::MobileControls::rightButton);
  controls.Field("steeringWheel", &engine::MobileControls::steeringWheel);
  controls.Field("joystick", &engine::MobileControls::joystick);
  engine::RegisterLayoutComponent<engine::PedalControl>("PedalControl");
  engine::RegisterLayoutComponent<engine::SteeringWheel>("SteeringWheel");
  engine::RegisterLayoutComponent<engine::Joystick>("Joystick").Field("knob", &engine::Joystick::knob);
  auto booster = engine::RegisterLayoutComponent<Booster>("Booster");
  booster.Field("racer", &Booster::racer);
  booster.Field("fillNos", &Booster::fillNos);
  auto brake = engine::RegisterLayoutComponent<BrakeController>("BrakeController");
  brake.Handler("BrakePressed", &BrakeController::BrakePressed);
  brake.Handler("BrakeReleased", &BrakeController::BrakeReleased);
  engine::RegisterLayoutComponent<DragArea>("DragArea");
}

}  // namespace

void GameLayouts::Register() {
  RegisterScreenMark();
  engine::RegisterLayoutComponent<Screen_RatingPopUp>("Screen_RatingPopUp");
  engine::RegisterLayoutComponent<TopBar>("TopBar");
  engine::RegisterLayoutComponent<BottomBar>("BottomBar");
  engine::RegisterLayoutComponent<Screen_Main>("Screen_Main");
  engine::RegisterLayoutComponent<Screen_ModeSelect>("Screen_ModeSelect");
  engine::RegisterLayoutComponent<Screen_LevelSelect>("Screen_LevelSelect");
  engine::RegisterLayoutComponent<StarHandler>("StarHandler");
  engine::RegisterLayoutComponent<Screen_Garage>("Screen_Garage");
  engine::RegisterLayoutComponent<UI_AvatarSelection>("UI_AvatarSelection");
  engine::RegisterLayoutComponent<Screen_Settings>("Screen_Settings");
  auto opener = engine::RegisterLayoutComponent<ScreenOpener>("ScreenOpener");
  ScreenNameField(opener, &ScreenOpener::screenName);
  RegisterDrivingControls();
  engine::RegisterLayoutComponent<Screen_HudStart>("Screen_HudStart");
  engine::RegisterLayoutComponent<Screen_GameplayHUD>("Screen_GameplayHUD");
  engine::RegisterLayoutComponent<Screen_Pause>("Screen_Pause");
  engine::RegisterLayoutComponent<Screen_LevelWin>("Screen_LevelWin");
  engine::RegisterLayoutComponent<Screen_Revive>("Screen_Revive");
  engine::RegisterLayoutComponent<Screen_LevelFailed>("Screen_LevelFailed");
}

bool GameLayouts::Load(const std::filesystem::path& assetsRoot, std::string& error) {
  Register();
  return engine::LayoutLibrary::Load(assetsRoot, error);
}

}  // namespace game
