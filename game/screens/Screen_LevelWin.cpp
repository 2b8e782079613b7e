/*
 * Closes a won run. Show stores the result, fills the texts and starts separate coroutines that
 * reveal the stars, reveal the coin images and pay the coins, so none of them waits for another.
 * They share coinsGained_, which Show sets before it starts them and the payment reads when its
 * wait is over. The double-coins offer reuses the same payment for a second, equal sum. NEXT picks
 * the following level before the gameplay scene loads, and both NEXT and HOME set the time scale
 * back to 1 first.
 */
#include "game/screens/Screen_LevelWin.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/KTAdsManager.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/framework/ButtonFeedback.h"
#include "game/framework/KTRateManager.h"
#include "game/framework/KTSoundManager.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/InGameBars.h"
#include "game/screens/InGameScreens.h"

namespace game {

namespace {

// The won run that opens the rating pop-up.
constexpr int kRatingSession = 2;

// Skips a text the layout did not bind, so a missing label costs only that label.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text(value);
}

void ShowObject(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void Screen_LevelWin::OnEnable() {
  InGameBars::Retitle(text_Title);
  // The win particles belong to the run, not to this screen, so they are switched off here if the
  // run still exists.
  if (const GameManager* run = GameManager::Instance(); run && run->winingParticles) {
    run->winingParticles->SetActive(false);
  }
  InGameScreens::SilenceSiren();
}

// Also works without a LevelsManager: nothing is stored then, the best time shown is this run's
// own, and the level number falls back to 0 + 1 = 1.
void Screen_LevelWin::Show(const LevelRef& level, float levelTime, int coinGained, int achievedStars) {
  LevelsManager* levels = LevelsManager::Instance();
  coinsGained_ = coinGained;
  SetText(text_coinsGained, std::to_string(coinsGained_));
  ShowObject(buttonNewRecord, false);
  if (levels) {
    // A stored time of 0 counts as "no time yet". With 42.5 stored, a run of 40.0 replaces it and
    // shows the record badge, while another 42.5 does neither.
    const float best = levels->GetLevelTime(level.get());
    if (best == 0 || levelTime < best) {
      levels->SetLevelTime(level.get(), levelTime);
      ShowObject(buttonNewRecord, true);
    }
    // Sent on each win, record or not, and with no comparison to the stars from earlier wins.
    levels->SetLevelStarsAchieved(level.get(), achievedStars);
  }
  StartCoroutine(ShowAchievedStars(achievedStars));
  SetText(text_currentTime, GameManager::FormatToTimeString(levelTime));
  // Read back after the store above, so after a record both time texts show the new time.
  SetText(text_bestTime, GameManager::FormatToTimeString(levels ? levels->GetLevelTime(level.get()) : levelTime));
  // The index counts from 0 and the player sees levels from 1: index 4 shows as 5.
  SetText(text_currentLevel, std::to_string((levels ? levels->GetLevelIndex(level.get()) : 0) + 1));
  SetText(text_coinsDoubled, std::to_string(2 * coinsGained_));
  // The handle is kept for StopCoinsMovement. The payment started next has no kept handle, so
  // stopping the reveal does not stop the coins from being paid.
  stopCoinsAnimation_ = StartCoroutine(CoinsAnimation());
  StartCoroutine(AddCoinsAfterDelay());
  if (AppDataManager* data = AppDataManager::Instance()) {
    data->LEVEL_SESSIONS(data->LEVEL_SESSIONS() + 1);
    // Compared after the increment and for equality, so the pop-up opens as the count goes from 1
    // to 2 and not again at 3 or later.
    if (data->LEVEL_SESSIONS() == kRatingSession) {
      if (KTRateManager* rate = KTRateManager::Instance()) rate->RateGame();
    }
  }
}

engine::Routine Screen_LevelWin::ShowAchievedStars(int achieveStar) {
  // Bounded by both the stars earned and the images bound: 3 stars with 2 images light 2, and 0
  // stars light none. An empty slot lights nothing but still takes its sound and its wait, so the
  // rhythm stays even.
  for (int i = 0; i < achieveStar && i < static_cast<int>(image_starFill.size()); ++i) {
    co_await engine::NextFrame();
    if (engine::Image* star = image_starFill[static_cast<size_t>(i)].Get()) {
      star->gameObject()->SetActive(true);
      // Real time: the finish has stopped the world's clock.
      engine::Tween::Scale(star->gameObject(), 1.0f, 0.3f).SetRealTime();
    }
    if (KTSoundManager* sound = KTSoundManager::Instance()) sound->Play(SoundType::Star);
    co_await engine::WaitForSecondsRealtime(0.5);
  }
}

// Takes the list by value because the routine outlives the call that starts it: the copy lives
// with the coroutine, so the loop stays valid across its waits even if the member list changes. An
// empty entry still uses up its 0.1 s.
engine::Routine Screen_LevelWin::RevealCoins(std::vector<engine::Ref<engine::Image>> images) {
  for (const auto& image : images) {
    co_await engine::NextFrame();
    if (image) image->gameObject()->SetActive(true);
    co_await engine::WaitForSecondsRealtime(0.1);
  }
}

engine::Routine Screen_LevelWin::CoinsAnimation() { return RevealCoins(image_coinsTemplateList); }

engine::Routine Screen_LevelWin::CoinsAnimation_Double() { return RevealCoins(image_coinsTemplateListDouble); }

// The amount is read after the wait, not when the routine starts, so coinsGained_ must keep its
// value for those 0.75 s.
engine::Routine Screen_LevelWin::AddCoinsAfterDelay() {
  co_await engine::WaitForSecondsRealtime(0.75);
  if (AppDataManager* data = AppDataManager::Instance()) data->AddCoins(coinsGained_);
}

void Screen_LevelWin::StopCoinsMovement() { StopCoroutine(stopCoinsAnimation_); }

void Screen_LevelWin::Button_DoubleCoinsClicked() {
  KTAdsManager* ads = KTAdsManager::Instance();
  if (!ads) return;
  // The screen may be gone by the time a video reports its end.
  engine::Ref<Screen_LevelWin> self(this);
  ads->ShowVideoAd(
      [self] {
        if (Screen_LevelWin* screen = self.Get()) screen->DoubleCoinsPaid();
      },
      nullptr);
}

// Runs when the video reports its end. coinsGained_ itself is not doubled: with 50 gained, the
// text shows 100, Show's payment adds 50 and the one started here adds the other 50. Doubling the
// field as well would pay too much.
void Screen_LevelWin::DoubleCoinsPaid() {
  SetText(text_coinsGained, std::to_string(2 * coinsGained_));
  stopCoinsAnimation_ = StartCoroutine(CoinsAnimation_Double());
  StartCoroutine(AddCoinsAfterDelay());
  ShowObject(buttonDoubleCoins, false);
  ButtonFeedback::Play();
}

// Returns null without a manager or with an empty list. A list of one returns that level even if
// it was just played, as there is no other to offer.
LevelRef Screen_LevelWin::NextFreeLevel(const Level* played) {
  const LevelsManager* levels = LevelsManager::Instance();
  if (!levels || levels->freeLevels.empty()) return nullptr;
  const int count = levels->freeLevels.Count();
  if (count == 1) return levels->freeLevels[0];
  int playedAt = -1;
  for (int i = 0; i < count; ++i) {
    if (levels->freeLevels[i].get() == played) playedAt = i;
  }
  // The played level is not in the list (or is null), so nothing has to be left out and the draw
  // covers the whole list.
  if (playedAt < 0) return levels->freeLevels[engine::Random::Range(0, count)];
  // One draw among the others, so it never repeats the course just played.
  int pick = engine::Random::Range(0, count - 1);
  // Closes the gap left by the played level. With 4 levels and index 1 played, the draw gives 0, 1
  // or 2: 0 stays 0, 1 becomes 2 and 2 becomes 3, so each of the others is reached by exactly one
  // draw.
  if (pick >= playedAt) ++pick;
  return levels->freeLevels[pick];
}

void Screen_LevelWin::Button_NextLevelClicked() {
  engine::Time::timeScale(1);
  LevelsManager* levels = LevelsManager::Instance();
  const AppDataManager* data = AppDataManager::Instance();
  // The selection has to be made before the scene load is requested. If either manager is missing
  // it stays as it was, and the gameplay scene is loaded all the same.
  if (levels && data) {
    // The catalogue has no follow-on level for Free mode: a new random course instead.
    levels->currentSelectedLevel = data->currentGameMode == LevelType::FREE
                                       ? NextFreeLevel(levels->currentSelectedLevel.get())
                                       : levels->GetNextLevel(data->currentGameMode);
  }
  LoadScene(InGameScreens::GameplayScene());
  ButtonFeedback::Play();
}

void Screen_LevelWin::Button_HomeClicked() {
  engine::Time::timeScale(1);
  LoadScene(InGameScreens::MenuScene());
  ButtonFeedback::Play();
}

void Screen_LevelWin::Button_RestartClicked() {
  engine::SceneManager::LoadScene(InGameScreens::GameplayScene());
  ButtonFeedback::Play();
}

// Hands the load over as an action to run after the interstitial, instead of loading here.
void Screen_LevelWin::LoadScene(const std::string& sceneName) {
  InGameScreens::AfterInterstitial(InGameScreens::SceneLoad(sceneName));
}

// The strings are the names the layout file uses, so renaming a member here must leave its string
// alone or change the layout file too.
void Screen_LevelWin::DeclareLayout(engine::LayoutBinding<Screen_LevelWin>& layout) {
  layout.Handler("Button_NextLevelClicked", &Screen_LevelWin::Button_NextLevelClicked);
  layout.Handler("Button_RestartClicked", &Screen_LevelWin::Button_RestartClicked);
  layout.Handler("Button_HomeClicked", &Screen_LevelWin::Button_HomeClicked);
  layout.Handler("Button_DoubleCoinsClicked", &Screen_LevelWin::Button_DoubleCoinsClicked);
  layout.Handler("StopCoinsMovement", &Screen_LevelWin::StopCoinsMovement);
  layout.Field("text_currentLevel", &Screen_LevelWin::text_currentLevel);
  layout.Field("text_bestTime", &Screen_LevelWin::text_bestTime);
  layout.Field("text_currentTime", &Screen_LevelWin::text_currentTime);
  layout.Field("text_coinsGained", &Screen_LevelWin::text_coinsGained);
  layout.Field("text_coinsDoubled", &Screen_LevelWin::text_coinsDoubled);
  layout.Field("buttonNewRecord", &Screen_LevelWin::buttonNewRecord);
  layout.Field("buttonDoubleCoins", &Screen_LevelWin::buttonDoubleCoins);
  layout.Field("image_starFill", &Screen_LevelWin::image_starFill);
  layout.Field("image_coinsTemplateList", &Screen_LevelWin::image_coinsTemplateList);
  layout.Field("image_coinsTemplateListDouble", &Screen_LevelWin::image_coinsTemplateListDouble);
  layout.Field("text_Title", &Screen_LevelWin::text_Title);
}

}  // namespace game
