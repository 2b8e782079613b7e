/*
 * Opens the pop-up by screen name through the scene's GUIManager, then hands it the application
 * identifier.
 */
#include "game/framework/KTRateManager.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "game/framework/GUIManager.h"
#include "game/framework/Screen_RatingPopUp.h"

namespace game {

void KTRateManager::Awake() {
  engine::ClaimSingleInstance(instance_, this);
  engine::DontDestroyOnLoad(gameObject());
}

void KTRateManager::RateGame() {
  GUIManager* gui = GUIManager::Instance();
  if (!gui) {
    engine::Debug::LogWarning("RateGame: this scene has no screen manager; no rating pop-up");
    return;
  }
  gui->OpenScreenExplicitly(KTScreenName::RatingPopUp);
  // Opening reports no result, so success is read from the top panel: without such a screen the
  // old top stays and has no pop-up component.
  engine::GameObject* panel = gui->CURRENTPANEL();
  auto* popUp = panel ? panel->GetComponent<Screen_RatingPopUp>() : nullptr;
  if (!popUp) {
    engine::Debug::LogWarning("RateGame: this scene has no RatingPopUp screen to open");
    return;
  }
  // Also runs when the pop-up was already on top, which resets its stars.
  popUp->Show(engine::Application::identifier());
}

}  // namespace game
