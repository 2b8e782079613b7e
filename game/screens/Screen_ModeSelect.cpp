/*
 * Lets the player choose a mode and start it. Two stored values carry the choice between visits:
 * the mode, and the index of the highlighted image, which come from separate sources and are not
 * derived from each other. A mode button writes both through Choose; currentGameMode in the app
 * data, which other code reads, is refreshed only when the screen opens and when the choice is
 * confirmed.
 */
#include "game/screens/Screen_ModeSelect.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/store/StoredValue.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/framework/ButtonFeedback.h"
#include "game/framework/GUIManager.h"

namespace game {
namespace {
constexpr engine::StoredValue<int> kCurrentLevelType{"CURRENT_LEVELTYPE", static_cast<int>(LevelType::EASY)};
// The default 1 is an index into hoverImage, not a LevelType, and should point at the image for
// the default mode above.
constexpr engine::StoredValue<int> kCurrentMode{"CurrentMode", 1};
}  // namespace

void Screen_ModeSelect::DeclareLayout(engine::LayoutBinding<Screen_ModeSelect>& layout) {
  layout.Handler("Button_FreeModeClicked", &Screen_ModeSelect::Button_FreeModeClicked);
  layout.Handler("Button_EasyModeClicked", &Screen_ModeSelect::Button_EasyModeClicked);
  layout.Handler("Button_HardModeClicked", &Screen_ModeSelect::Button_HardModeClicked);
  layout.Handler("HoverSetter", &Screen_ModeSelect::HoverSetter);
  layout.Handler("ModeSelect", &Screen_ModeSelect::ModeSelect);
  layout.Field("hoverImage", &Screen_ModeSelect::hoverImage);
}

// The stored number is cast without a range check. A value that is no known mode matches no branch
// in ModeSelect, which then opens nothing.
LevelType Screen_ModeSelect::CURRENT_LEVELTYPE() { return static_cast<LevelType>(kCurrentLevelType.Get()); }
void Screen_ModeSelect::CURRENT_LEVELTYPE(LevelType value) { kCurrentLevelType.Set(static_cast<int>(value)); }

void Screen_ModeSelect::OnEnable() {
  // Restores the highlight from the last visit; HoverSetter writes the same index straight back,
  // so the stored value does not change.
  HoverSetter(kCurrentMode.Get());
  if (AppDataManager* data = AppDataManager::Instance()) data->currentGameMode = CURRENT_LEVELTYPE();
}

// Common path of the three mode buttons. The index comes from the layout, so each button must pass
// the one that belongs to its own mode, or the highlight and the stored mode disagree.
void Screen_ModeSelect::Choose(LevelType mode, int currentHover) {
  CURRENT_LEVELTYPE(mode);
  HoverSetter(currentHover);
  ButtonFeedback::Play();
}

void Screen_ModeSelect::Button_FreeModeClicked(int currentHover) { Choose(LevelType::FREE, currentHover); }
void Screen_ModeSelect::Button_EasyModeClicked(int currentHover) { Choose(LevelType::EASY, currentHover); }
void Screen_ModeSelect::Button_HardModeClicked(int currentHover) { Choose(LevelType::HARD, currentHover); }

void Screen_ModeSelect::HoverSetter(int currentHover) {
  for (const auto& image : hoverImage) {
    if (image) image->gameObject()->SetActive(false);
  }
  // Stored before the range check, so an index of 7 with three images stays stored as 7 while
  // image 1 is lit.
  kCurrentMode.Set(currentHover);
  int shown = currentHover;
  if (shown < 0 || shown >= static_cast<int>(hoverImage.size())) {
    // A damaged store: show the first run's highlight, keep what is stored.
    engine::Debug::LogWarning("CurrentMode " + std::to_string(currentHover) + " has no mode button; highlighting 1");
    shown = 1;
  }
  // Checked again because the fallback index 1 is itself out of range when fewer than two images
  // are bound; then no highlight shows.
  if (shown < static_cast<int>(hoverImage.size()) && hoverImage[shown]) hoverImage[shown]->gameObject()->SetActive(true);
}

void Screen_ModeSelect::ModeSelect() {
  AppDataManager* data = AppDataManager::Instance();
  if (!data) return;
  // Brings the app data up to date with the last button tapped, since the buttons only write the
  // stored value.
  data->currentGameMode = CURRENT_LEVELTYPE();
  if (data->currentGameMode == LevelType::EASY || data->currentGameMode == LevelType::HARD) {
    if (GUIManager* gui = GUIManager::Instance()) gui->OpenScreenExplicitly(KTScreenName::LevelSelect);
  } else if (data->currentGameMode == LevelType::FREE) {
    // With no free courses the player stays on this screen. Otherwise the course is selected
    // before the scene load, so that the selection is in place when gameplay starts.
    if (LevelsManager* levels = LevelsManager::Instance(); levels && !levels->freeLevels.empty()) {
      levels->currentSelectedLevel = levels->GetRandomFreeLevel();
      engine::SceneManager::LoadScene(data->SCENE_GAMEPLAY);
    }
  }
  ButtonFeedback::Play();
}

}  // namespace game
