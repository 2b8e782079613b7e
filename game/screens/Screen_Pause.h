#pragma once
// The pause screen (screen Pause), opened by the HUD with the clock stopped
// and the vehicle frozen by its rigid body; the time scale stays 1, so the
// rest of the world goes on. Home goes to the menu through an interstitial
// and the game loader, Restart replays the level at once, Resume goes back
// to the HUD and lets the car go; Settings opens the settings screen over
// it. Esc or a controller's Start resumes too.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/layout/LayoutBinding.h"
#include "game/ads/TapToContinueAction.h"

namespace game {

class Screen_Pause : public engine::Behaviour {
 public:
  // The top bar's title while the pause screen is open.
  std::string text_Title;

  void Button_HomeClicked();
  void Button_RestartClicked();
  void Button_ResumeClicked();
  void Button_SettingsClicked();

  // What its layout file binds and fills.
  static void DeclareLayout(engine::LayoutBinding<Screen_Pause>& layout);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  // Made at the first Home and kept for every later one.
  TapToContinueAction toMenu_;
};

}  // namespace game
