#pragma once
// The screen behind a full-screen advert when the game is about to move on.
// The ads manager opens it, hands it the step to take next and shows the
// advert; once the advert has closed the player taps continue here and the
// step runs (in the game always a scene load). Opened without a step,
// continue just closes it.
#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutBinding.h"
#include "game/ads/GameLoader.h"
#include "game/ads/TapToContinueAction.h"

namespace game {

class Screen_GameLoader : public engine::Behaviour, public GameLoader {
 public:
  // Replaces any step held so far.
  void Show(TapToContinueAction continueAction) override;
  // Runs the step (every tap until the scene changes runs it again), or
  // closes the screen when there is none. No sound or haptic of its own.
  void Button_TapToContinueClicked();

  // Its layout (Common/Screen_GameLoader: a full-screen panel with a
  // "Button_TapToContinue"), which every scene that shows interstitials with
  // the loader builds.
  static void DeclareLayout(engine::LayoutBinding<Screen_GameLoader>& layout);

 protected:
  void OnEnable() override;

 private:
  TapToContinueAction continueAction;
};

}  // namespace game
