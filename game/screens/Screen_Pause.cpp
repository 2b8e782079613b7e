/*
 * Handles the pause menu over a run. Opening it requests an interstitial, sets the top bar's title
 * and silences the siren. The Resume button and the pause key share one method, which undoes the
 * pause as a whole: screen, run, time scale, audio, car sounds and vehicle.
 */
#include "game/screens/Screen_Pause.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/ads/KTAdsManager.h"
#include "game/framework/ButtonFeedback.h"
#include "game/framework/GUIManager.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/InGameBars.h"
#include "game/screens/InGameScreens.h"
#include "game/screens/PauseKey.h"

namespace game {

void Screen_Pause::OnEnable() {
  if (KTAdsManager* ads = KTAdsManager::Instance()) ads->ShowInterstitialAd(false, nullptr);
  InGameBars::Retitle(text_Title);
  InGameScreens::SilenceSiren();
}

void Screen_Pause::Update() {
  // Only while the pause is the screen in front (not under the settings).
  GUIManager* gui = GUIManager::Instance();
  // CURRENTPANEL is compared with this object because Update may still run with the settings open
  // on top; without the check the key would resume the run from there.
  if (gui && gui->CURRENTPANEL() == gameObject() && PauseKey::Pressed()) Button_ResumeClicked();
}

void Screen_Pause::Button_HomeClicked() {
  ButtonFeedback::Play();
  // The action is built once and reused, so repeated presses hand over the same action instead of
  // a new one each time.
  if (!toMenu_) toMenu_ = InGameScreens::SceneLoad(InGameScreens::MenuScene());
  InGameScreens::AfterInterstitial(toMenu_);
}

void Screen_Pause::Button_RestartClicked() {
  engine::SceneManager::LoadScene(InGameScreens::GameplayScene());
  ButtonFeedback::Play();
}

// Each step lifts a separate hold. The vehicle is frozen through its rigid body, so restoring the
// clock and time scale alone would leave the car stuck; a new effect added to pausing needs its
// counterpart here.
void Screen_Pause::Button_ResumeClicked() {
  if (GUIManager* gui = GUIManager::Instance()) gui->Back();
  if (GameManager* run = GameManager::Instance()) run->ResumeGame();
  engine::Time::timeScale(1);
  engine::AudioListener::pause(false);
  ButtonFeedback::Play();
  InGameScreens::CarSounds(true);
  InGameScreens::FreezeVehicle(false);
}

void Screen_Pause::Button_SettingsClicked() {
  if (GUIManager* gui = GUIManager::Instance()) gui->OpenScreenExplicitly(KTScreenName::Settings);
  ButtonFeedback::Play();
}

void Screen_Pause::DeclareLayout(engine::LayoutBinding<Screen_Pause>& layout) {
  layout.Handler("Button_HomeClicked", &Screen_Pause::Button_HomeClicked);
  layout.Handler("Button_RestartClicked", &Screen_Pause::Button_RestartClicked);
  layout.Handler("Button_ResumeClicked", &Screen_Pause::Button_ResumeClicked);
  layout.Handler("Button_SettingsClicked", &Screen_Pause::Button_SettingsClicked);
  layout.Field("text_Title", &Screen_Pause::text_Title);
}

}  // namespace game
