/*
 * Offers a way on after a failed run. Both revive buttons end in the same helper, which closes
 * this screen and then revives the run; the currency one first checks and takes the price.
 * Declining leads to the lose screen, and restarting reloads the gameplay scene through an
 * interstitial.
 */
#include "game/screens/Screen_Revive.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/data/AppDataManager.h"
#include "game/framework/ButtonFeedback.h"
#include "game/framework/GUIManager.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/InGameBars.h"
#include "game/screens/InGameScreens.h"

namespace game {

namespace {

// Goes back first, so this screen is already closed when the run picks up again.
void Revive() {
  if (GUIManager* gui = GUIManager::Instance()) gui->Back();
  if (GameManager* run = GameManager::Instance()) run->ReviveGame();
}

}  // namespace

void Screen_Revive::OnEnable() {
  // Switched on at each opening, so the button shows even if it was hidden during an earlier one.
  if (button_noThanks) button_noThanks->SetActive(true);
  const AppDataManager* data = AppDataManager::Instance();
  if (text_reviveCurrencyCost && data) text_reviveCurrencyCost->text(std::to_string(data->reviveCurrencyCost));
  InGameBars::Retitle(text_Title);
  InGameScreens::SilenceSiren();
}

void Screen_Revive::Button_ReviveFromCurrencyClicked() {
  AppDataManager* data = AppDataManager::Instance();
  // Having exactly the price is enough: 500 coins at a cost of 500 leave 0. With 499 nothing is
  // taken and the screen stays open; only the button feedback plays.
  if (data && data->COINS() >= data->reviveCurrencyCost) {
    engine::Time::timeScale(1);
    // Spending is adding a negative amount. The cast comes before the minus, so the negation is
    // done in 64 bits.
    data->AddCoins(-static_cast<int64_t>(data->reviveCurrencyCost));
    Revive();
  }
  ButtonFeedback::Play();
}

void Screen_Revive::Button_ReviveFromVideoAdClicked() {
  Revive();
  ButtonFeedback::Play();
}

void Screen_Revive::Button_NoThanksClicked() {
  if (GUIManager* gui = GUIManager::Instance()) {
    // This screen is closed before Lose opens, so that Lose does not end up stacked on top of it.
    gui->Back();
    gui->OpenScreenExplicitly(KTScreenName::Lose);
  }
  ButtonFeedback::Play();
}

void Screen_Revive::Button_RestartClicked() {
  // The time scale is global and outlasts a scene load, so it is restored before the level is
  // loaded again.
  engine::Time::timeScale(1);
  ButtonFeedback::Play();
  // Made at the first press and kept in restart_, so later presses reuse it.
  if (!restart_) restart_ = InGameScreens::SceneLoad(InGameScreens::GameplayScene());
  InGameScreens::AfterInterstitial(restart_);
}

void Screen_Revive::DeclareLayout(engine::LayoutBinding<Screen_Revive>& layout) {
  layout.Handler("Button_ReviveFromCurrencyClicked", &Screen_Revive::Button_ReviveFromCurrencyClicked);
  layout.Handler("Button_ReviveFromVideoAdClicked", &Screen_Revive::Button_ReviveFromVideoAdClicked);
  layout.Handler("Button_NoThanksClicked", &Screen_Revive::Button_NoThanksClicked);
  layout.Handler("Button_RestartClicked", &Screen_Revive::Button_RestartClicked);
  layout.Field("button_noThanks", &Screen_Revive::button_noThanks);
  layout.Field("text_reviveCurrencyCost", &Screen_Revive::text_reviveCurrencyCost);
  layout.Field("text_Title", &Screen_Revive::text_Title);
}

}  // namespace game
