/*
 * Builds the two panels that end a run, one for a win and one for a crash. One table row describes
 * each panel and one loop turns the rows into a backdrop, a title and two buttons, so both share
 * the same arrangement. The buttons act only when pressed: one loads the menu scene, the other
 * picks a level and hands it to GamePlayScene::Play.
 */
#include "game/content/GamePlayEndPanels.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "game/content/GameContent.h"
#include "game/content/GamePlayScene.h"
#include "game/content/SceneUi.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/framework/KTScreen.h"

namespace game {

using engine::Color;
using engine::GameObject;
using Ui = SceneUi;

void GamePlayEndPanels::Build(engine::Transform* canvas) {
  auto toMenu = [] { engine::SceneManager::LoadScene(GameContent::kFirstScene); };
  auto again = [](bool next) {
    LevelsManager* levels = LevelsManager::Instance();
    AppDataManager* data = AppDataManager::Instance();
    if (!levels || !data) return;
    const LevelType mode = data->currentGameMode;
    LevelRef level = levels->currentSelectedLevel;
    // NEXT asks for the following level of the same mode, or a random one in FREE; RETRY skips
    // both lines and replays the selected level. Play turns down an empty level with a log line.
    if (next && mode != LevelType::FREE) level = levels->GetNextLevel(mode);
    if (next && mode == LevelType::FREE) level = levels->GetRandomFreeLevel();
    GamePlayScene::Play(level, mode);
  };
  const struct {
    const char* name;
    KTScreenName screen;
    const char* title;
    Color colour;
    const char* onward;
    bool next;
  } panels[] = {{"Win", KTScreenName::Win, "LEVEL COMPLETE", Color(0.05f, 0.25f, 0.1f, 0.8f), "NEXT", true},
                {"Revive", KTScreenName::Revive, "CRASHED", Color(0.3f, 0.05f, 0.05f, 0.8f), "RETRY", false}};
  const Color buttonColour(0.1f, 0.12f, 0.16f, 0.9f);
  for (const auto& p : panels) {
    GameObject* panel = Ui::Panel(canvas, p.name, p.screen, false);
    GameObject* back = Ui::Stretched("Background", panel->transform(), p.colour);
    Ui::Label(back, p.title, 110);
    Ui::LabelledButton("Button_Menu", back->transform(), {0.5f, 0.5f}, {-230, -250}, {380, 130}, buttonColour,
                       "MENU", toMenu);
    // Copied out for the button's callback, which runs long after this table is gone.
    const bool next = p.next;
    Ui::LabelledButton(std::string("Button_") + p.onward, back->transform(), {0.5f, 0.5f}, {230, -250},
                       {380, 130}, buttonColour, p.onward, [again, next] { again(next); });
  }
}

}  // namespace game
