/*
 * Sets the run going when the HUD appears, then keeps its readouts current: the clock from a
 * coroutine, coins and speed from Update, which rewrites a text only when its number differs from
 * the last one written. The pause button, the pause key and the loss of the foreground all end in
 * Pause, after a check that the run is under way.
 */
#include "game/screens/Screen_GameplayHUD.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarController.h"
#include "game/ads/KTAdsManager.h"
#include "game/data/LevelsManager.h"
#include "game/framework/ButtonFeedback.h"
#include "game/framework/GUIManager.h"
#include "game/gameplay/DragArea.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/InGameBars.h"
#include "game/screens/InGameScreens.h"
#include "game/screens/PauseKey.h"

namespace game {

std::string Screen_GameplayHUD::LevelLabel(const Level* level, int index) {
  if (!level || level->type == LevelType::FREE) return "Free Mode";
  // Index 0 gives "LEVEL: 01" and index 11 "LEVEL: 12"; index 99 widens to three digits, and 16
  // bytes hold any int.
  char number[16];
  std::snprintf(number, sizeof number, "%02d", index + 1);
  return std::string("LEVEL: ") + number;
}

int Screen_GameplayHUD::SpeedShown(float kmh) {
  // NaN must go before the rounding, whose result for it is unspecified. Infinity reads 0 here
  // too, not 999; 72.5 reads 73.
  if (!std::isfinite(kmh) || kmh <= 0) return 0;
  // Three digits is all the readout has room for, and more than any car does.
  return static_cast<int>(std::lround(std::min(kmh, 999.0f)));
}

void Screen_GameplayHUD::OnEnable() {
  if (KTAdsManager* ads = KTAdsManager::Instance()) ads->ShowBannerAd();
  engine::Time::timeScale(1);
  InGameBars::HideBars();
  GameManager* run = GameManager::Instance();
  // The count-in leaves this flag set. While it stays set, RunIsRunning is false and no pause
  // request gets through.
  if (run) run->isPaused = false;
  StartCoroutine(PrintTimer());
  Invoke([this] { HidGoText(); }, 0.5f);
  if (run && run->vehicle) run->PoliceVehicleLightSetting();
  if (text_levelNumber) {
    const LevelsManager* levels = LevelsManager::Instance();
    const Level* level = levels ? levels->currentSelectedLevel.get() : nullptr;
    text_levelNumber->text(LevelLabel(level, levels ? levels->GetLevelIndex(level) : 0));
  }
  // A fresh install shows the hint until the first drag retires it.
  if (!engine::PlayerPrefs::HasKey(DragArea::kDrag.key)) DragArea::kDrag.Set(1);
  // Zero means the hint has been retired. The key was written just above if it was missing, so a
  // fresh install cannot be taken for that case.
  if (DragArea::kDrag.Get() == 0 && run && run->dragHand) run->dragHand->gameObject()->SetActive(false);
  coinsShown_ = -1;
  ShowCoins();
  // SpeedShown never returns less than 0, so -1 forces a write even for a car at rest.
  speedShown_ = -1;
  ShowSpeed();
}

void Screen_GameplayHUD::OnDisable() {
  if (KTAdsManager* ads = KTAdsManager::Instance()) ads->HideBannerAd();
  InGameBars::ShowBars();
}

void Screen_GameplayHUD::Update() {
  ShowCoins();
  ShowSpeed();
  // The key is asked first, so a press is used up for this frame even when the run is not under
  // way.
  if (PauseKey::Pressed() && InGameScreens::RunIsRunning()) Pause(false);
}

void Screen_GameplayHUD::OnApplicationPause(bool paused) {
  // A call or the home button must not cost the run.
  if (paused && InGameScreens::RunIsRunning()) Pause(false);
}

void Screen_GameplayHUD::ShowCoins() {
  const GameManager* run = GameManager::Instance();
  if (!text_coins || !run || run->collectedCoin == coinsShown_) return;
  coinsShown_ = run->collectedCoin;
  // The tally counts ten a coin; the player counts coins.
  text_coins->text(std::to_string(coinsShown_ / 10));
}

void Screen_GameplayHUD::ShowSpeed() {
  const GameManager* run = GameManager::Instance();
  if (!text_speed || !run || !run->vehicle) return;
  const auto* car = run->vehicle->GetComponent<engine::CarController>();
  const int shown = car ? SpeedShown(car->speed()) : 0;
  if (shown == speedShown_) return;
  speedShown_ = shown;
  text_speed->text(std::to_string(shown));
}

engine::Routine Screen_GameplayHUD::PrintTimer() {
  for (;;) {
    if (const GameManager* run = GameManager::Instance(); run && text_levelTimer) {
      text_levelTimer->text(GameManager::FormatToTimeString(run->timer));
    }
    // The wait follows the write, so the clock is filled on the coroutine's first step and not a
    // second later. Real seconds keep it refreshing at any time scale.
    co_await engine::WaitForSecondsRealtime(1);
  }
}

void Screen_GameplayHUD::HidGoText() {
  if (text_goRace) text_goRace->gameObject()->SetActive(false);
}

void Screen_GameplayHUD::Button_PauseClicked() {
  // Once the run is over (a crash or the finish) there is nothing to pause:
  // resuming would start the clock and the world again behind the end screen.
  if (!InGameScreens::RunIsRunning()) return;
  Pause(true);
}

// Feedback is true for the button alone; the key and the app going to the background pause
// silently. A missing manager or vehicle skips its own step and the rest still happen.
void Screen_GameplayHUD::Pause(bool feedback) {
  GameManager* run = GameManager::Instance();
  if (run) run->PauseGame();
  if (GUIManager* gui = GUIManager::Instance()) gui->OpenScreenExplicitly(KTScreenName::Pause);
  if (feedback) ButtonFeedback::Play();
  InGameScreens::CarSounds(false);
  InGameScreens::FreezeVehicle(true);
}

void Screen_GameplayHUD::DeclareLayout(engine::LayoutBinding<Screen_GameplayHUD>& layout) {
  layout.Handler("Button_PauseClicked", &Screen_GameplayHUD::Button_PauseClicked);
  layout.Field("text_levelNumber", &Screen_GameplayHUD::text_levelNumber);
  layout.Field("text_levelTimer", &Screen_GameplayHUD::text_levelTimer);
  layout.Field("text_goRace", &Screen_GameplayHUD::text_goRace);
  layout.Field("text_coins", &Screen_GameplayHUD::text_coins);
  layout.Field("text_speed", &Screen_GameplayHUD::text_speed);
}

}  // namespace game
