#pragma once
// The settings screen: sound and music volumes (step buttons, sliders and
// bars), vibration, steering method and graphics quality, and the privacy
// policy. It holds nothing itself: every value is read back from the part
// that stores it each time the screen opens and after every change.
// Opened from the top and bottom bars, and from the pause screen during a
// run, where a new steering method switches the car at once.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutBinding.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace game {

class Screen_Settings : public engine::Behaviour {
 public:
  // What its layout file may fill and bind.
  static void DeclareLayout(engine::LayoutBinding<Screen_Settings>& layout);

  engine::Ref<engine::Slider> musicSlider;
  engine::Ref<engine::Slider> soundSlider;
  engine::Ref<engine::Image> button_sound;
  std::shared_ptr<engine::Sprite> sprite_soundOn;
  std::shared_ptr<engine::Sprite> sprite_soundOff;
  engine::Ref<engine::Image> image_vibrationOn;
  engine::Ref<engine::Image> image_vibrationOff;
  engine::Ref<engine::Image> imageMusicProgress;
  engine::Ref<engine::Image> imageSoundProgress;
  // In VehicleControlType order: BUTTONS, STEERING, TILT.
  std::vector<engine::Ref<engine::GameObject>> controlHighlighters;
  // In QualityType order: LOW, MEDIUM, HIGH.
  std::vector<engine::Ref<engine::GameObject>> graphicsHighlighters;
  std::string text_Title = "SETTINGS";
  std::string privacyPolicyUrl = "https://nitroramps.example/privacy";

  void UpdateUI();
  void Button_SoundClicked_Plus(float volume);
  void Button_SoundClicked_Negtive(float volume);
  void Button_MusicClicked_Plus(float volume);
  void Button_MusicClicked_Negtive(float volume);
  void SetValueOfSound();
  void SetValueOfMusic();
  // Stores the slider's volume and leaves the picture and bar alone.
  void Slider_SoundValueChanged();
  // Toggles.
  void Button_VibrationOnClicked();
  void Button_VibrationOffClicked();
  void Button_VehicleControlsClicked(int index);
  void Button_GameGraphicsQualityClicked(int index);
  void Button_PrivacyClicked();
  void Button_CloseClicked();

  // The engine's quality level for a stored quality: 1, 3 or 5.
  static int EngineQualityLevel(int quality) { return 2 * quality - 1; }
  // At launch: the quality the player chose last, so a weak device chosen
  // LOW does not start at the default each time. A stored value outside
  // 1..3 leaves the engine's default, with a warning.
  static void ApplyStoredQuality();

 protected:
  void OnEnable() override;

 private:
  // Shows highlighters[value - 1]; a stored value outside 1..3 shows the
  // default's highlight and warns once per value.
  void Highlight(const std::vector<engine::Ref<engine::GameObject>>& highlighters, int value, int fallback,
                 const char* key, int& warnedValue);
  static float SoundVolume();
  static void SoundVolume(float value);
  static float MusicVolume();
  static void MusicVolume(float value);

  // The last out-of-range value warned about; none yet.
  int warnedControls_ = std::numeric_limits<int>::min();
  int warnedQuality_ = std::numeric_limits<int>::min();
};

}  // namespace game
