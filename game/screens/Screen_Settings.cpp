/*
 * Turns taps and slider moves into writes to the managers that own sound, music, vibration and the
 * stored choices, then redraws the controls from what those managers report. A handler that
 * changes a value stores it before it calls UpdateUI, because the redraw reads the stored value
 * back and would otherwise show the old one. Controls and graphics quality are numbered from 1 and
 * share Highlight, which lights one entry of a list. ApplyStoredQuality is static and needs no
 * screen, so the stored quality can be applied without opening this one.
 */
#include "game/screens/Screen_Settings.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "game/ads/KTAdsManager.h"
#include "game/data/AppDataManager.h"
#include "game/framework/ButtonFeedback.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTMusicManager.h"
#include "game/framework/KTSoundManager.h"
#include "game/framework/KTVibrationsManager.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/TopBar.h"

namespace game {
namespace {

// Switches the whole object that carries the image, so anything placed below it goes too. An unset
// reference is skipped.
void Show(const engine::Ref<engine::Image>& image, bool shown) {
  if (engine::Image* i = image.Get()) i->gameObject()->SetActive(shown);
}

}  // namespace

// The strings are the names a layout file uses, so they must stay as they are even when a member
// is renamed, or existing layouts no longer match.
void Screen_Settings::DeclareLayout(engine::LayoutBinding<Screen_Settings>& layout) {
  layout.Handler("Button_SoundClicked_Plus", &Screen_Settings::Button_SoundClicked_Plus);
  layout.Handler("Button_SoundClicked_Negtive", &Screen_Settings::Button_SoundClicked_Negtive);
  layout.Handler("Button_MusicClicked_Plus", &Screen_Settings::Button_MusicClicked_Plus);
  layout.Handler("Button_MusicClicked_Negtive", &Screen_Settings::Button_MusicClicked_Negtive);
  layout.Handler("SetValueOfSound", &Screen_Settings::SetValueOfSound);
  layout.Handler("SetValueOfMusic", &Screen_Settings::SetValueOfMusic);
  layout.Handler("Slider_SoundValueChanged", &Screen_Settings::Slider_SoundValueChanged);
  layout.Handler("Button_VibrationOnClicked", &Screen_Settings::Button_VibrationOnClicked);
  layout.Handler("Button_VibrationOffClicked", &Screen_Settings::Button_VibrationOffClicked);
  layout.Handler("Button_VehicleControlsClicked", &Screen_Settings::Button_VehicleControlsClicked);
  layout.Handler("Button_GameGraphicsQualityClicked", &Screen_Settings::Button_GameGraphicsQualityClicked);
  layout.Handler("Button_PrivacyClicked", &Screen_Settings::Button_PrivacyClicked);
  layout.Handler("Button_CloseClicked", &Screen_Settings::Button_CloseClicked);
  layout.Field("musicSlider", &Screen_Settings::musicSlider);
  layout.Field("soundSlider", &Screen_Settings::soundSlider);
  layout.Field("button_sound", &Screen_Settings::button_sound);
  layout.Field("sprite_soundOn", &Screen_Settings::sprite_soundOn);
  layout.Field("sprite_soundOff", &Screen_Settings::sprite_soundOff);
  layout.Field("image_vibrationOn", &Screen_Settings::image_vibrationOn);
  layout.Field("image_vibrationOff", &Screen_Settings::image_vibrationOff);
  layout.Field("imageMusicProgress", &Screen_Settings::imageMusicProgress);
  layout.Field("imageSoundProgress", &Screen_Settings::imageSoundProgress);
  layout.Field("controlHighlighters", &Screen_Settings::controlHighlighters);
  layout.Field("graphicsHighlighters", &Screen_Settings::graphicsHighlighters);
  layout.Field("text_Title", &Screen_Settings::text_Title);
  layout.Field("privacyPolicyUrl", &Screen_Settings::privacyPolicyUrl);
}

// Without a sound manager the screen reads full volume, so the sound picture shows as on.
float Screen_Settings::SoundVolume() {
  const KTSoundManager* sound = KTSoundManager::Instance();
  return sound ? sound->SOUND_VOLUME() : 1.0f;
}
// Without a manager the value is dropped, and the next read gives 1.0 again.
void Screen_Settings::SoundVolume(float value) {
  if (KTSoundManager* sound = KTSoundManager::Instance()) sound->SOUND_VOLUME(value);
}
float Screen_Settings::MusicVolume() {
  const KTMusicManager* music = KTMusicManager::Instance();
  return music ? music->MUSIC_VOLUME() : 1.0f;
}
void Screen_Settings::MusicVolume(float value) {
  if (KTMusicManager* music = KTMusicManager::Instance()) music->MUSIC_VOLUME(value);
}

// The controls are refreshed first, so they already show the stored values when the ad is
// requested. The title and back button belong to the bar that screens share, so they are set again
// at each opening.
void Screen_Settings::OnEnable() {
  UpdateUI();
  if (KTAdsManager* ads = KTAdsManager::Instance()) ads->ShowInterstitialAd(false, nullptr);
  if (TopBar* bar = TopBar::Instance()) {
    bar->ShowButtonBack();
    if (engine::Text* title = bar->text_topBarTitle.Get()) title->text(text_Title);
  }
}

// Switches every highlighter off and then at most one on, so two can't stay lit after a change.
void Screen_Settings::Highlight(const std::vector<engine::Ref<engine::GameObject>>& highlighters, int value,
                                int fallback, const char* key, int& warnedValue) {
  for (const auto& h : highlighters) {
    if (h) h->SetActive(false);
  }
  // Stored values count from 1 and the list from 0: value 3 lights entry 2, while 0 gives index -1
  // and takes the fallback. The upper limit is the list's own length, so with two highlighters
  // bound a value of 3 also counts as out of range.
  int index = value - 1;
  if (index < 0 || index >= static_cast<int>(highlighters.size())) {
    // The caller keeps one warnedValue for each setting. UpdateUI runs after every change, and
    // without this check the same bad value would be logged each time.
    if (warnedValue != value) {
      engine::Debug::LogWarning(std::string("Stored ") + key + " " + std::to_string(value) + " is out of range; showing " +
                                std::to_string(fallback));
      warnedValue = value;
    }
    index = fallback - 1;
  }
  // The range is tested again because the fallback itself may lie beyond a list the layout left
  // short or empty. Nothing is lit then.
  if (index >= 0 && index < static_cast<int>(highlighters.size()) && highlighters[static_cast<size_t>(index)]) {
    highlighters[static_cast<size_t>(index)]->SetActive(true);
  }
}

void Screen_Settings::UpdateUI() {
  // Sound counts as off only at a volume of zero or below. The native size is set after the
  // sprite, because the on and off pictures may differ in size.
  if (engine::Image* sound = button_sound.Get()) {
    sound->sprite(SoundVolume() > 0 ? sprite_soundOn : sprite_soundOff);
    sound->SetNativeSize();
  }
  // Set without notifying, since a redraw is not a player's move: a change event could run the
  // slider's handler and store the value again.
  if (engine::Slider* slider = soundSlider.Get()) slider->SetValueWithoutNotify(SoundVolume());
  if (engine::Slider* slider = musicSlider.Get()) slider->SetValueWithoutNotify(MusicVolume());
  // The bars copy the sliders, not the managers, so both sliders must be set before this point. A
  // bar whose slider is unbound keeps its old fill.
  if (engine::Image* bar = imageMusicProgress.Get(); bar && musicSlider) bar->fillAmount(musicSlider->value());
  if (engine::Image* bar = imageSoundProgress.Get(); bar && soundSlider) bar->fillAmount(soundSlider->value());
  // The pair is handled only when both images are bound, so exactly one of them shows.
  if (image_vibrationOn && image_vibrationOff) {
    const bool on = KTVibrationsManager::IsVibrationEnabled();
    Show(image_vibrationOn, on);
    Show(image_vibrationOff, !on);
    image_vibrationOn->SetNativeSize();
    image_vibrationOff->SetNativeSize();
  }
  const AppDataManager* data = AppDataManager::Instance();
  // Volumes and vibration are already drawn by now; without the stored data only the two highlight
  // lists stay as they were.
  if (!data) return;
  // STEERING is what shows when the stored control type has no highlighter.
  Highlight(controlHighlighters, static_cast<int>(data->CURRENT_CONTROLS()),
            static_cast<int>(VehicleControlType::STEERING), "CURRENT_CONTROLS", warnedControls_);
  Highlight(graphicsHighlighters, static_cast<int>(data->GRAPHICS_QUALITY()), static_cast<int>(QualityType::MEDIUM),
            "GRAPHICS_QUALITY", warnedQuality_);
}

// Adds the step to the volume the manager reports, not to the slider: at 0.5 a step of 0.1 asks
// for 0.6. The redraw then shows what the manager kept.
void Screen_Settings::Button_SoundClicked_Plus(float volume) {
  SoundVolume(SoundVolume() + volume);
  UpdateUI();
  ButtonFeedback::Play();
}

// The step arrives as a positive amount and is subtracted here.
void Screen_Settings::Button_SoundClicked_Negtive(float volume) {
  SoundVolume(SoundVolume() - volume);
  UpdateUI();
  ButtonFeedback::Play();
}

void Screen_Settings::Button_MusicClicked_Plus(float volume) {
  MusicVolume(MusicVolume() + volume);
  UpdateUI();
  ButtonFeedback::Play();
}

void Screen_Settings::Button_MusicClicked_Negtive(float volume) {
  MusicVolume(MusicVolume() - volume);
  UpdateUI();
  ButtonFeedback::Play();
}

// Unlike Slider_SoundValueChanged, this also redraws, so the sound picture and the bar follow the
// slider.
void Screen_Settings::SetValueOfSound() {
  if (soundSlider) SoundVolume(soundSlider->value());
  UpdateUI();
}

void Screen_Settings::SetValueOfMusic() {
  if (musicSlider) MusicVolume(musicSlider->value());
  UpdateUI();
}

void Screen_Settings::Slider_SoundValueChanged() {
  if (soundSlider) SoundVolume(soundSlider->value());
}

// With vibration already on, a tap here turns it off.
void Screen_Settings::Button_VibrationOnClicked() {
  KTVibrationsManager::SetVibration(!KTVibrationsManager::IsVibrationEnabled());
  UpdateUI();
  ButtonFeedback::Play();
}

void Screen_Settings::Button_VibrationOffClicked() {
  KTVibrationsManager::SetVibration(false);
  // UpdateUI skips the two images unless both are bound. These calls still set the one that is
  // there.
  Show(image_vibrationOn, false);
  Show(image_vibrationOff, true);
  UpdateUI();
  ButtonFeedback::Play();
}

// index is the enum's own number, counted from 1 as Highlight expects, not a position in the list.
void Screen_Settings::Button_VehicleControlsClicked(int index) {
  AppDataManager* data = AppDataManager::Instance();
  if (data) data->CURRENT_CONTROLS(static_cast<VehicleControlType>(index));
  UpdateUI();
  // The run gets the control type read back from the store, so the car and the highlight agree.
  // With no GameManager present only the stored choice changes.
  if (GameManager* run = GameManager::Instance(); run && data) run->VehicleControls(data->CURRENT_CONTROLS());
  ButtonFeedback::Play();
}

void Screen_Settings::Button_GameGraphicsQualityClicked(int index) {
  if (AppDataManager* data = AppDataManager::Instance()) data->GRAPHICS_QUALITY(static_cast<QualityType>(index));
  // The engine switches even when there is no AppDataManager to keep the choice. Quality 2 becomes
  // engine level 3.
  engine::QualitySettings::SetQualityLevel(EngineQualityLevel(index), true);
  UpdateUI();
  ButtonFeedback::Play();
}

void Screen_Settings::ApplyStoredQuality() {
  const std::optional<QualityType> stored = AppDataManager::StoredGraphicsQuality();
  // Nothing stored yet means no choice to restore, so the engine's level is left alone.
  if (!stored) return;
  const int quality = static_cast<int>(*stored);
  // Checked before the mapping, which would turn a stored 0 into level -1 and a stored 4 into
  // level 7.
  if (quality < static_cast<int>(QualityType::LOW) || quality > static_cast<int>(QualityType::HIGH)) {
    engine::Debug::LogWarning("Stored GRAPHICS_QUALITY " + std::to_string(quality) +
                              " is out of range; starting at the default quality");
    return;
  }
  engine::QualitySettings::SetQualityLevel(EngineQualityLevel(quality), true);
}

void Screen_Settings::Button_PrivacyClicked() { engine::Application::OpenURL(privacyPolicyUrl); }

void Screen_Settings::Button_CloseClicked() {
  if (GUIManager* gui = GUIManager::Instance()) gui->Back();
  ButtonFeedback::Play();
}

}  // namespace game
