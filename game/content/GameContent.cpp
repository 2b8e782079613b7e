/*
 * Reads the authored data and makes it current, in order of need: the game catalogue comes first
 * because courses and vehicles are checked against it, and scenes and script commands follow once
 * all data has loaded. The first failure ends Register with the message in error; parts installed
 * before it stay installed. Summary reads the installed catalogue and layouts, so it belongs after
 * a successful Register.
 */
#include "game/content/GameContent.h"

#include <set>

#include "engine/resources/Resources.h"
#include "engine/ui/LayoutLibrary.h"
#include "engine/core/ScriptRunner.h"
#include "engine/core/World.h"
#include "game/ads/KTAdsScriptCommands.h"
#include "game/content/GameLayouts.h"
#include "game/content/GamePlayScene.h"
#include "game/content/MainMenuScene.h"
#include "game/content/course/CourseCatalogue.h"
#include "game/content/vehicles/VehicleTemplates.h"
#include "game/data/GameCatalogue.h"
#include "game/framework/GUIManager.h"
#include "game/framework/SoundCatalogue.h"
#include "game/gameplay/Autopilot.h"
#include "game/screens/Screen_Settings.h"

namespace game {

std::string GameContent::Summary() {
  const GameCatalogue& c = GameCatalogue::Current();
  std::set<std::string> courses;
  // A set, so levels that share a template count as one course: five levels on templates a, a, b,
  // c, c give three. Null entries name no course but still count in the level totals.
  for (const LevelsList* list : {&c.easyLevels, &c.hardLevels, &c.freeLevels}) {
    for (const auto& level : *list) {
      if (level) courses.insert(level->levelTemplate);
    }
  }
  return std::to_string(c.easyLevels.size()) + " easy, " + std::to_string(c.hardLevels.size()) + " hard and " +
         std::to_string(c.freeLevels.size()) + " free levels on " + std::to_string(courses.size()) + " courses, " +
         std::to_string(c.vehicleList.size()) + " vehicles, " + std::to_string(c.avatars.size()) + " avatars, " +
         std::to_string(engine::LayoutLibrary::Keys().size()) + " layouts";
}

bool GameContent::Register(const std::filesystem::path& assetsRoot, std::string& error) {
  // Clips and pictures that the catalogues name load from the same folder.
  engine::Resources::SetRoot(assetsRoot);
  // Loaded into a local and installed only on success, so a broken file does not replace the
  // current catalogue. Use moves it away, which is why the steps below read
  // GameCatalogue::Current().
  GameCatalogue catalogue;
  if (!GameCatalogue::Load(assetsRoot, catalogue, error)) return false;
  GameCatalogue::Use(std::move(catalogue));
  // The courses and vehicles the catalogues name, as prefabs by those names.
  if (!CourseCatalogue::Register(assetsRoot, GameCatalogue::Current(), error)) return false;
  VehicleTemplates::Register();
  if (!VehicleTemplates::Check(GameCatalogue::Current().vehicleList, error)) return false;
  SoundCatalogue sounds;
  if (!SoundCatalogue::Load(assetsRoot / "catalogue" / "sounds.json", sounds, error)) return false;
  SoundCatalogue::Use(std::move(sounds));
  if (!GameLayouts::Load(assetsRoot, error)) return false;
  // Must stay the same text as kFirstScene, the name the first scene is loaded by. The builder
  // runs when the scene is loaded, not here.
  engine::World::Current().RegisterScene("MainMenu", [] { MainMenuScene::Build(); });
  engine::World::Current().RegisterScene(GamePlayScene::kName, [] { GamePlayScene::Build(); });
  Screen_Settings::ApplyStoredQuality();
  KTAdsScriptCommands::Register();
  Autopilot::RegisterScriptCommands();

  engine::ScriptRunner::Register("expect screen", [](const engine::ScriptCall& call) {
    KTScreenName wanted{};
    // A wrong number of arguments is a malformed command; an unknown name or a different screen is
    // a failed expectation.
    if (call.args.size() != 1) return engine::ScriptResult::Malformed("expect screen KTSCREENNAME");
    if (!ParseKTScreenName(call.args[0], wanted)) {
      return engine::ScriptResult::Fail("unknown screen name '" + call.args[0] + "'");
    }
    GUIManager* gui = GUIManager::Instance();
    // Checked before the screen name is read, since without an open panel there is no current
    // screen to compare.
    if (!gui || !gui->CURRENTPANEL()) return engine::ScriptResult::Fail("no screen is open");
    if (gui->CURRENTSCREENNAME() != wanted) {
      return engine::ScriptResult::Fail(std::string("expected screen ") + call.args[0] + ", the screen is " +
                                        KTScreenNameText(gui->CURRENTSCREENNAME()));
    }
    return engine::ScriptResult::Ok();
  });
  return true;
}

}  // namespace game
