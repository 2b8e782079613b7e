#include "game/content/MainMenuScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/data/AppDataManager.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTScreen.h"

namespace game {

using engine::GameObject;

void MainMenuScene::Build() {
  GameObject* managers = GameObject::Create("AppDataManager");
  managers->AddComponent<AppDataManager>();

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  GameObject* mainPanel = GameObject::Create("MainMenu", canvas->transform());
  auto* screen = mainPanel->AddComponent<KTScreen>();
  screen->screenName = KTScreenName::Main;
  screen->fullScreen = true;
  screen->firstScreen = true;

  GameObject::Create("GUIManager")->AddComponent<GUIManager>();
}

}  // namespace game
