/*
 * Shows the coin balance, avatar picture and video reward, and passes button taps on to the screen
 * manager or the ads. Awake claims the single instance and registers for coin changes; from then
 * on a change arrives through UpdateUI with the old balance, and the new one is read from the
 * stored data.
 */
#include "game/screens/TopBar.h"

#include <string>

#include "engine/core/SingleInstance.h"
#include "engine/tween/Tween.h"
#include "game/ads/KTAdsManager.h"
#include "game/data/AppDataManager.h"
#include "game/data/AvatarManager.h"
#include "game/framework/ButtonFeedback.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTVibrationsManager.h"

namespace game {

void TopBar::DeclareLayout(engine::LayoutBinding<TopBar>& layout) {
  layout.Handler("Button_SettingsClicked", &TopBar::Button_SettingsClicked);
  layout.Handler("Button_BackClicked", &TopBar::Button_BackClicked);
  layout.Handler("Button_AvatarClicked", &TopBar::Button_AvatarClicked);
  layout.Handler("Button_AddFreeCoinsClicked", &TopBar::Button_AddFreeCoinsClicked);
  layout.Field("text_topBarTitle", &TopBar::text_topBarTitle);
  layout.Field("text_freeCurrencyReward", &TopBar::text_freeCurrencyReward);
  layout.Field("Image_AvatarButton", &TopBar::Image_AvatarButton);
  layout.Field("text_coins", &TopBar::text_coins);
  layout.Field("buttonBack", &TopBar::buttonBack);
}

void TopBar::Awake() {
  if (!engine::ClaimSingleInstance(instance_, this)) {
    // A second bar in the scene: it leaves at the end of the frame and must
    // not take the coin notifications from the first meanwhile.
    enabled(false);
    return;
  }
  // Reached only by the bar that won the claim, so a coin change is not counted on two bars.
  CoinsView::Register(this);
}

void TopBar::Start() {
  // The stored balance is passed as the previous one, so the counter starts and ends on the same
  // number and the label simply shows it.
  if (const AppDataManager* data = AppDataManager::Instance()) UpdateUI(data->COINS());
}

void TopBar::UpdateUI(int previousCoinsValue) {
  if (engine::Image* avatar = Image_AvatarButton.Get()) {
    avatar->sprite(avatarPicture_.For(AvatarManager::GetCurrentAvatarID()));
  }
  const AppDataManager* data = AppDataManager::Instance();
  // The avatar picture above needs no stored coin data, so it is refreshed even when this returns.
  if (!data) return;
  if (engine::Text* reward = text_freeCurrencyReward.Get()) reward->text(std::to_string(data->freeCurrencyReward));
  if (engine::Text* coins = text_coins.Get()) {
    // A new count replaces one still running, so the label never jumps back.
    engine::Tween::Kill(coins->gameObject());
    // A change from 200 to 450 counts through the numbers between in one second. Real time keeps
    // it running at that pace when game time is slowed or stopped.
    engine::Tween::Counter(coins, previousCoinsValue, data->COINS(), kCountSeconds).SetRealTime();
  }
}

void TopBar::Show() { gameObject()->SetActive(true); }
void TopBar::Hide() { gameObject()->SetActive(false); }

void TopBar::ShowButtonBack() {
  if (engine::GameObject* back = buttonBack.Get()) back->SetActive(true);
  KTVibrationsManager::MediumImpact();
}

void TopBar::HideButtonBack() {
  if (engine::GameObject* back = buttonBack.Get()) back->SetActive(false);
  KTVibrationsManager::MediumImpact();
}

void TopBar::Button_SettingsClicked() {
  if (GUIManager* gui = GUIManager::Instance()) gui->OpenScreenExplicitly(KTScreenName::Settings);
  ButtonFeedback::Play();
}

void TopBar::Button_BackClicked() {
  if (GUIManager* gui = GUIManager::Instance()) gui->Back();
  ButtonFeedback::Play();
}

void TopBar::Button_AvatarClicked() {
  if (GUIManager* gui = GUIManager::Instance()) gui->OpenScreenExplicitly(KTScreenName::Avatar);
  ButtonFeedback::Play();
}

void TopBar::Button_AddFreeCoinsClicked() {
  KTAdsManager* ads = KTAdsManager::Instance();
  if (!ads) return;
  ads->ShowVideoAd(
      [] {
        // Runs after the video, possibly much later, so the data is looked up again instead of
        // being captured. The bar isn't refreshed here, because the coin change itself reaches
        // UpdateUI.
        if (AppDataManager* data = AppDataManager::Instance()) data->AddCoins(data->freeCurrencyReward);
      },
      nullptr);
}

}  // namespace game
