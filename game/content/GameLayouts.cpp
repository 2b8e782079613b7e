#include "game/content/GameLayouts.h"

#include "engine/layout/LayoutBinding.h"
#include "engine/layout/LayoutLibrary.h"
#include "game/framework/KTScreen.h"
#include "game/framework/Screen_RatingPopUp.h"
#include "game/screens/BottomBar.h"
#include "game/screens/ScreenOpener.h"
#include "game/screens/Screen_Garage.h"
#include "game/screens/Screen_LevelSelect.h"
#include "game/screens/Screen_Main.h"
#include "game/screens/Screen_ModeSelect.h"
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
}

bool GameLayouts::Load(const std::filesystem::path& assetsRoot, std::string& error) {
  Register();
  return engine::LayoutLibrary::Load(assetsRoot, error);
}

}  // namespace game
