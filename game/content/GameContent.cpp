#include "game/content/GameContent.h"

#include "engine/core/ScriptRunner.h"
#include "engine/core/World.h"
#include "game/content/MainMenuScene.h"
#include "game/framework/GUIManager.h"

namespace game {

bool GameContent::Register(const std::filesystem::path& /*assetsRoot*/, std::string& /*error*/) {
  engine::World::Current().RegisterScene("MainMenu", [] { MainMenuScene::Build(); });

  engine::ScriptRunner::Register("expect screen", [](const engine::ScriptCall& call) {
    KTScreenName wanted{};
    if (call.args.size() != 1) return engine::ScriptResult::Malformed("expect screen KTSCREENNAME");
    if (!ParseKTScreenName(call.args[0], wanted)) {
      return engine::ScriptResult::Fail("unknown screen name '" + call.args[0] + "'");
    }
    GUIManager* gui = GUIManager::Instance();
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
