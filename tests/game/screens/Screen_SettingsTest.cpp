/*
 * Checks the settings screen from both sides: a press must reach the store, the sound and music
 * managers or the engine, and the widgets must show the result. Most tests run it in a menu, where
 * Build creates the panel and Open shows it, so stored values go in before Build. One test uses a
 * real run instead, because a change of steering must reach the car there. The last one applies
 * the stored quality with no screen at all, as at launch.
 */
#include "game/screens/Screen_Settings.h"

#include <gmock/gmock.h>

#include "../gameplay/LevelRunWorld.h"
#include "MenuWorld.h"
#include "engine/core/Application.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/framework/KTVibrationsManager.h"

using namespace engine;
using namespace game;

namespace {

// The size matters as well as the identity: the sound button takes on the size of the sprite it
// shows.
std::shared_ptr<Sprite> SpriteOf(int width, int height) {
  auto sprite = std::make_shared<Sprite>();
  sprite->rect = Vector4(0, 0, static_cast<float>(width), static_cast<float>(height));
  return sprite;
}

class Screen_SettingsTest : public MenuWorld {
 protected:
  Screen_SettingsTest() {
    panels = [this](Transform*) {
      GameObject* panel = Panel("Settings", KTScreenName::Settings);
      screen = panel->AddComponent<Screen_Settings>();
      screen->text_Title = "SETTINGS";
      Transform* t = panel->transform();
      screen->soundSlider = RefTo(Widget<Slider>("Slider_Sound", t));
      screen->musicSlider = RefTo(Widget<Slider>("Slider_Music", t));
      screen->button_sound = RefTo(Widget<Image>("Button_Sound", t));
      screen->sprite_soundOn = SpriteOf(120, 120);
      // Narrower than the sound-on sprite, so a button that kept its old size would be noticed.
      screen->sprite_soundOff = SpriteOf(100, 120);
      screen->image_vibrationOn = RefTo(Widget<Image>("VibrationOn", t));
      screen->image_vibrationOff = RefTo(Widget<Image>("VibrationOff", t));
      screen->imageSoundProgress = RefTo(Widget<Image>("SoundBar", t));
      screen->imageMusicProgress = RefTo(Widget<Image>("MusicBar", t));
      for (const char* name : {"Buttons", "Steering", "Tilt"}) {
        // The stored choices count from 1 and the highlighters from 0, so a stored 3 lights Tilt
        // at index 2. The graphics highlighters follow the same rule.
        screen->controlHighlighters.emplace_back(Widget<Image>(name, t)->gameObject());
      }
      for (const char* name : {"Low", "Medium", "High"}) {
        screen->graphicsHighlighters.emplace_back(Widget<Image>(name, t)->gameObject());
      }
    };
  }
  void Open() {
    GUIManager::Instance()->OpenScreenExplicitly(KTScreenName::Settings);
    ASSERT_EQ(Current(), KTScreenName::Settings);
  }
  // Returns the index of the single lit highlighter, or -1 if none is lit. A second lit one turns
  // the result into -2, and it stays there: with all three lit it goes 0, -2, -2.
  static int Shown(const std::vector<Ref<GameObject>>& highlighters) {
    int shown = -1;
    for (size_t i = 0; i < highlighters.size(); ++i) {
      if (highlighters[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    }
    return shown;  // -2: more than one
  }
  bool VibrationShown() const { return screen->image_vibrationOn->gameObject()->activeSelf(); }

  Screen_Settings* screen = nullptr;
};

TEST_F(Screen_SettingsTest, DefaultsShowFullVolumesVibrationSteeringAndMedium) {
  Build();
  Open();
  EXPECT_EQ(Title(), "SETTINGS");
  EXPECT_TRUE(topBar->buttonBack->activeSelf());
  EXPECT_FLOAT_EQ(screen->soundSlider->value(), 1);
  EXPECT_FLOAT_EQ(screen->musicSlider->value(), 1);
  EXPECT_FLOAT_EQ(screen->imageSoundProgress->fillAmount(), 1);
  EXPECT_FLOAT_EQ(screen->imageMusicProgress->fillAmount(), 1);
  EXPECT_EQ(screen->button_sound->sprite(), screen->sprite_soundOn);
  EXPECT_TRUE(VibrationShown());
  EXPECT_FALSE(screen->image_vibrationOff->gameObject()->activeSelf());
  EXPECT_EQ(Shown(screen->controlHighlighters), 1);
  EXPECT_EQ(Shown(screen->graphicsHighlighters), 1);
}

TEST_F(Screen_SettingsTest, SoundMinusToZeroShowsSoundOffAndStaysThere) {
  Build();
  Open();
  // Five steps of 0.2 use up the full volume of 1; the sixth would take it below zero and has to
  // stop at 0.
  for (int i = 0; i < 6; ++i) screen->Button_SoundClicked_Negtive(0.2f);
  EXPECT_FLOAT_EQ(sound->SOUND_VOLUME(), 0);
  EXPECT_EQ(screen->button_sound->sprite(), screen->sprite_soundOff);
  EXPECT_EQ(static_cast<RectTransform*>(screen->button_sound->transform())->sizeDelta(), Vector2(100, 120));
  EXPECT_FLOAT_EQ(screen->imageSoundProgress->fillAmount(), 0);
  // Music is already at 1, so adding 0.5 must leave it there. If the excess were kept, taking off
  // 0.25 would give 1.25 and not 0.75.
  screen->Button_MusicClicked_Plus(0.5f);
  EXPECT_FLOAT_EQ(music->MUSIC_VOLUME(), 1);
  screen->Button_MusicClicked_Negtive(0.25f);
  EXPECT_FLOAT_EQ(screen->imageMusicProgress->fillAmount(), 0.75f);
}

TEST_F(Screen_SettingsTest, TheSliderHandlerStoresWithoutRedrawingTheSetterRedraws) {
  Build();
  Open();
  // The slider is set silently so that the handler runs just once, by the explicit call below.
  screen->soundSlider->SetValueWithoutNotify(0);
  screen->Slider_SoundValueChanged();
  EXPECT_FLOAT_EQ(sound->SOUND_VOLUME(), 0);
  // The volume is stored as 0, yet the button and bar still show the old state until
  // SetValueOfSound redraws them.
  EXPECT_EQ(screen->button_sound->sprite(), screen->sprite_soundOn);
  EXPECT_FLOAT_EQ(screen->imageSoundProgress->fillAmount(), 1);
  screen->SetValueOfSound();
  EXPECT_EQ(screen->button_sound->sprite(), screen->sprite_soundOff);
  screen->musicSlider->SetValueWithoutNotify(0.4f);
  screen->SetValueOfMusic();
  EXPECT_FLOAT_EQ(music->MUSIC_VOLUME(), 0.4f);
  EXPECT_FLOAT_EQ(screen->imageMusicProgress->fillAmount(), 0.4f);
}

TEST_F(Screen_SettingsTest, VibrationToggleAndItsHaptic) {
  Build();
  Open();
  haptics->played.clear();
  // Button_VibrationOnClicked flips the setting: here on becomes off, and at the last click off
  // becomes on. Button_VibrationOffClicked, pressed while vibration is off, leaves it off.
  screen->Button_VibrationOnClicked();
  EXPECT_FALSE(KTVibrationsManager::IsVibrationEnabled());
  EXPECT_FALSE(VibrationShown());
  EXPECT_TRUE(haptics->played.empty()) << "switched off before its feedback";
  screen->Button_VibrationOffClicked();
  EXPECT_FALSE(KTVibrationsManager::IsVibrationEnabled());
  EXPECT_TRUE(haptics->played.empty());
  screen->Button_VibrationOnClicked();
  EXPECT_TRUE(KTVibrationsManager::IsVibrationEnabled());
  EXPECT_TRUE(VibrationShown());
  // The setting is changed before the feedback is played, so switching on is felt and switching
  // off is not.
  EXPECT_THAT(haptics->played, ::testing::ElementsAre(HapticPattern::MediumImpact));
}

TEST_F(Screen_SettingsTest, QualityStoresAndSetsTheEngineLevelAtOnce) {
  // The choices 1, 2 and 3 stand for engine levels 1, 3 and 5. Medium, choice 2, is lit by
  // default, so it is not pressed first.
  const struct {
    int index;
    int level;
  } cases[] = {{3, 5}, {1, 1}, {2, 3}};
  Build();
  Open();
  for (const auto& c : cases) {
    screen->Button_GameGraphicsQualityClicked(c.index);
    EXPECT_EQ(store->GetInt("GRAPHICS_QUALITY", 0), c.index);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
    EXPECT_EQ(Shown(screen->graphicsHighlighters), c.index - 1);
  }
}

TEST_F(Screen_SettingsTest, SteeringInTheMenuOnlyStores) {
  Build();
  Open();
  screen->Button_VehicleControlsClicked(3);
  EXPECT_EQ(store->GetInt("CURRENT_CONTROLS", 0), 3);
  EXPECT_EQ(Shown(screen->controlHighlighters), 2);
}

TEST_F(Screen_SettingsTest, StoredValuesOutOfRangeShowTheDefaultsOnceWarnedAndAreKept) {
  // The valid choices are 1 to 3, so 0 and 9 fall just below and well above the range.
  store->SetInt("CURRENT_CONTROLS", 0);
  store->SetInt("GRAPHICS_QUALITY", 9);
  Build();
  Open();
  // A second refresh meets the same bad values again and must stay silent, which leaves one
  // warning for each of the two keys.
  screen->UpdateUI();
  EXPECT_EQ(Shown(screen->controlHighlighters), 1);
  EXPECT_EQ(Shown(screen->graphicsHighlighters), 1);
  int warnings = 0;
  for (const std::string& line : Debug::Captured()) warnings += line.find("out of range") != std::string::npos;
  EXPECT_EQ(warnings, 2);
  // The fallback of -1 tells a kept 0 apart from a deleted key.
  EXPECT_EQ(store->GetInt("CURRENT_CONTROLS", -1), 0);
  EXPECT_EQ(store->GetInt("GRAPHICS_QUALITY", -1), 9);
}

TEST_F(Screen_SettingsTest, PrivacyAndClose) {
  Build();
  Open();
  screen->Button_PrivacyClicked();
  EXPECT_EQ(Application::openedURLs().back(), screen->privacyPolicyUrl);
  screen->Button_CloseClicked();
  EXPECT_EQ(Current(), KTScreenName::Main);
}

class SettingsInARunTest : public runtest::LevelRunTest {};

TEST_F(SettingsInARunTest, TiltDuringARunSwitchesTheCarAtOnce) {
  Managers();
  Play(levels->easyLevels[0]);
  Wait(0.5);
  // If the car were already on tilt, the check after the press would prove nothing.
  ASSERT_NE(VehicleSettings::Get().mobileController, MobileControllerMode::Tilt);
  // The component has no widgets attached here, so the steering handler has to cope without
  // highlighters.
  auto* settings = GameObject::Create("Settings")->AddComponent<Screen_Settings>();
  settings->Button_VehicleControlsClicked(3);
  EXPECT_EQ(VehicleSettings::Get().mobileController, MobileControllerMode::Tilt);
  EXPECT_EQ(data->CURRENT_CONTROLS(), VehicleControlType::TILT);
}

}  // namespace

namespace {

TEST_F(Screen_SettingsTest, TheStoredQualityIsAppliedAtLaunchAndABadOneLeavesTheDefault) {
  const struct {
    int stored;
    int level;
  } cases[] = {{1, 1}, {3, 5}, {7, 2}};
  for (const auto& c : cases) {
    // Neither valid case leads to level 2, so finding it after the stored 7 means the engine level
    // was not touched.
    QualitySettings::SetQualityLevel(2);
    store->SetInt("GRAPHICS_QUALITY", c.stored);
    Screen_Settings::ApplyStoredQuality();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level) << c.stored;
  }
  EXPECT_TRUE(Debug::AnyCapturedMatches("GRAPHICS_QUALITY 7 is out of range"));
  // A missing key is a different case from a bad value. Level 4 is used because no stored choice
  // maps to it.
  store->DeleteKey("GRAPHICS_QUALITY");
  QualitySettings::SetQualityLevel(4);
  Screen_Settings::ApplyStoredQuality();
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 4) << "nothing chosen yet: the engine's own level";
}

}  // namespace
