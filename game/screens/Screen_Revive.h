#pragma once
// The revive offer (screen Revive), opened 1.5 s after a crash. Paying
// reviveCurrencyCost coins, or its second, free button, hands over to the
// level run's revive: the level counts as completed and the next Easy level
// starts in a new run. No thanks opens the fail screen; Restart replays the
// level through an interstitial and the game loader. Too few coins: nothing
// but the button's feedback, the offer stays.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/layout/LayoutBinding.h"
#include "engine/core/Ref.h"
#include "game/ads/TapToContinueAction.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Screen_Revive : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> button_noThanks;
  engine::Ref<engine::Text> text_reviveCurrencyCost;
  std::string text_Title;

  void Button_ReviveFromCurrencyClicked();
  void Button_ReviveFromVideoAdClicked();
  void Button_NoThanksClicked();
  void Button_RestartClicked();

  // What its layout file binds and fills.
  static void DeclareLayout(engine::LayoutBinding<Screen_Revive>& layout);

 protected:
  void OnEnable() override;

 private:
  // Made at the first Restart and kept for every later one.
  TapToContinueAction restart_;
};

}  // namespace game
