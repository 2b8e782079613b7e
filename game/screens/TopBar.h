#pragma once
// The bar above every menu screen (and the gameplay scene's own copy): the
// title the current screen writes into it, the coin counter that counts from
// the old balance to the new one over a second of real time, the current
// avatar's picture, the reward of the free-coins video, and the settings,
// avatar and back buttons. Screens show or hide the back button and retitle
// the bar when they become active.
//
// One per scene, reached through Instance(); a second one in the same scene
// removes itself. The stored data tells it about every coin change.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutBinding.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/CoinsView.h"
#include "game/screens/AvatarPicture.h"

namespace game {

class TopBar : public CoinsView {
 public:
  // What its layout file may fill and bind.
  static void DeclareLayout(engine::LayoutBinding<TopBar>& layout);

  static TopBar* Instance() { return instance_.Get(); }

  engine::Ref<engine::Text> text_topBarTitle;
  engine::Ref<engine::Text> text_freeCurrencyReward;
  engine::Ref<engine::Image> Image_AvatarButton;
  engine::Ref<engine::Text> text_coins;
  engine::Ref<engine::GameObject> buttonBack;

  // Avatar picture, reward label, and the counter from the given balance
  // to the stored one.
  void UpdateUI(int previousCoinsValue) override;
  void Show();
  void Hide();
  // Each call vibrates, whatever state the button was in.
  void ShowButtonBack();
  void HideButtonBack();

  void Button_SettingsClicked();
  void Button_BackClicked();
  void Button_AvatarClicked();
  // Pays the reward after a rewarded video watched to its end; no feedback.
  void Button_AddFreeCoinsClicked();

  // The counter's length, in real seconds.
  static constexpr float kCountSeconds = 1.0f;

 protected:
  void Awake() override;
  void Start() override;

 private:
  AvatarPicture avatarPicture_;
  static inline engine::Ref<TopBar> instance_;
};

}  // namespace game
