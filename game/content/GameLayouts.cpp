#include "game/content/GameLayouts.h"

#include "engine/ui/LayoutBinding.h"
#include "engine/ui/LayoutLibrary.h"
#include "game/framework/KTScreen.h"
#include "game/framework/Screen_RatingPopUp.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

void RegisterScreenMark() {
  auto mark = engine::RegisterLayoutComponent<KTScreen>("KTScreen");
  mark.Custom("screenName", [](const Json& v, engine::LayoutFieldContext& c,
                               std::function<void(KTScreen&, const engine::LayoutBuild&)>& out) {
    KTScreenName name{};
    if (!v.is_string() || !ParseKTScreenName(v.get<std::string>(), name)) {
      return c.Fail("expected a screen name (Main, Garage, ..., RatingPopUp, GameLoader)");
    }
    out = [name](KTScreen& s, const engine::LayoutBuild&) { s.screenName = name; };
    return true;
  });
  mark.Field("fullScreen", &KTScreen::fullScreen);
  mark.Field("firstScreen", &KTScreen::firstScreen);
}

}  // namespace

void GameLayouts::Register() {
  RegisterScreenMark();
  engine::RegisterLayoutComponent<Screen_RatingPopUp>("Screen_RatingPopUp");
}

bool GameLayouts::Load(const std::filesystem::path& assetsRoot, std::string& error) {
  Register();
  return engine::LayoutLibrary::Load(assetsRoot, error);
}

}  // namespace game
