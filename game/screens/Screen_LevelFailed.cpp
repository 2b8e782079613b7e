/*
 * Fills its texts from the level and run managers each time the screen is enabled, with zeros
 * standing in for a missing manager. Both buttons leave by a scene load, so nothing here has to
 * put the ended run back in order.
 */
#include "game/screens/Screen_LevelFailed.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/data/LevelsManager.h"
#include "game/framework/ButtonFeedback.h"
#include "game/framework/KTSoundManager.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/InGameBars.h"
#include "game/screens/InGameScreens.h"

namespace game {

void Screen_LevelFailed::OnEnable() {
  const LevelsManager* levels = LevelsManager::Instance();
  const Level* level = levels ? levels->currentSelectedLevel.get() : nullptr;
  // Indexes start at 0, so index 4 reads 5; without a levels manager the number reads 1.
  if (text_levelNumber) text_levelNumber->text(std::to_string((levels ? levels->GetLevelIndex(level) : 0) + 1));
  if (text_bestTime) text_bestTime->text(GameManager::FormatToTimeString(levels ? levels->GetLevelTime(level) : 0));
  if (text_coinsGained) text_coinsGained->text("0");
  const GameManager* run = GameManager::Instance();
  if (text_currentTime) text_currentTime->text(GameManager::FormatToTimeString(run ? run->timer : 0));
  if (KTSoundManager* sound = KTSoundManager::Instance()) sound->Play(SoundType::Fail);
  InGameBars::Retitle(text_Title);
  InGameScreens::SilenceSiren();
}

void Screen_LevelFailed::Button_HomeClicked() {
  // Set before the load, so the menu starts at normal speed whatever scale the run ended with.
  engine::Time::timeScale(1);
  engine::SceneManager::LoadScene(InGameScreens::MenuScene());
  ButtonFeedback::Play();
}

void Screen_LevelFailed::Button_RestartClicked() {
  engine::Time::timeScale(1);
  // currentSelectedLevel is left as it is, so the restart keeps the same level selected.
  engine::SceneManager::LoadScene(InGameScreens::GameplayScene());
  ButtonFeedback::Play();
}

void Screen_LevelFailed::DeclareLayout(engine::LayoutBinding<Screen_LevelFailed>& layout) {
  layout.Handler("Button_HomeClicked", &Screen_LevelFailed::Button_HomeClicked);
  layout.Handler("Button_RestartClicked", &Screen_LevelFailed::Button_RestartClicked);
  layout.Field("text_levelNumber", &Screen_LevelFailed::text_levelNumber);
  layout.Field("text_bestTime", &Screen_LevelFailed::text_bestTime);
  layout.Field("text_currentTime", &Screen_LevelFailed::text_currentTime);
  layout.Field("text_coinsGained", &Screen_LevelFailed::text_coinsGained);
  // The class gives this no default text, so a layout that leaves it out gives the top bar an
  // empty title.
  layout.Field("text_Title", &Screen_LevelFailed::text_Title);
}

}  // namespace game
