/*
 * Runs the menu's first screen. Its enable and disable hooks keep the shared top bar in step,
 * hiding the back button on entry and restoring it when another screen takes over. Entry also
 * resets the time scale and audio pause, which are global and would otherwise carry over from a
 * paused run. The button handlers are independent of each other and keep no state here.
 */
#include "game/screens/Screen_Main.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/vehicle/CarController.h"
#include "game/data/AppDataManager.h"
#include "game/framework/ButtonFeedback.h"
#include "game/framework/GUIManager.h"
#include "game/screens/TopBar.h"

namespace game {

void Screen_Main::DeclareLayout(engine::LayoutBinding<Screen_Main>& layout) {
  layout.Handler("Button_PlayClicked", &Screen_Main::Button_PlayClicked);
  layout.Handler("Button_CrossPromoClicked", &Screen_Main::Button_CrossPromoClicked);
  layout.Handler("Button_DummyAddCoins", &Screen_Main::Button_DummyAddCoins);
  layout.Handler("ExitButtonClick", &Screen_Main::ExitButtonClick);
  layout.Handler("SetVehicleSetting", &Screen_Main::SetVehicleSetting);
  layout.Field("text_Title", &Screen_Main::text_Title);
  layout.Field("promotedAppId", &Screen_Main::promotedAppId);
}

void Screen_Main::OnEnable() {
  if (TopBar* bar = TopBar::Instance()) {
    bar->HideButtonBack();
    if (engine::Text* title = bar->text_topBarTitle.Get()) title->text(text_Title);
  }
  engine::Time::timeScale(1);
  engine::AudioListener::pause(false);
}

void Screen_Main::OnDisable() {
  // Leaving the scene is not opening a screen over this one: no buzz then.
  for (const engine::Transform* t = transform(); t; t = t->parent()) {
    if (t->gameObject()->destroyQueued()) return;
  }
  if (TopBar* bar = TopBar::Instance()) bar->ShowButtonBack();
}

void Screen_Main::Button_PlayClicked() {
  ButtonFeedback::Play();
  if (GUIManager* gui = GUIManager::Instance()) gui->OpenScreenExplicitly(KTScreenName::Garage);
}

// A market: link is handled by the store app on Android; the id is the package name held in
// promotedAppId, which the layout can replace.
void Screen_Main::Button_CrossPromoClicked() { engine::Application::OpenURL("market://details?id=" + promotedAppId); }

void Screen_Main::Button_DummyAddCoins() {
  if (AppDataManager* data = AppDataManager::Instance()) data->AddCoins(100000);
}

void Screen_Main::ExitButtonClick() { engine::Application::Quit(); }

// Ignores null. The controller is disabled, if there is one, so the model does not drive; only the
// local position is reset, and rotation and scale stay as they are.
void Screen_Main::SetVehicleSetting(engine::GameObject* currentVehicle) {
  if (!currentVehicle) return;
  if (auto* car = currentVehicle->GetComponent<engine::CarController>()) car->enabled(false);
  currentVehicle->transform()->localPosition({0, 0, 0});
}

}  // namespace game
