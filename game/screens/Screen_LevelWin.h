#pragma once
// The win screen (screen Win). The level run opens it and hands it the
// finished level, the run's time, its coins and its stars (Show): it stores
// a new best time (a first time, or a faster one; an equal time is no
// record) and the stars, reveals the stars one by one with their sound,
// reveals the coin images and pays the coins 0.75 s later while the top bar
// counts, counts the won run (the second ever opens the rating pop-up), and
// offers the coins once more after a rewarded video watched to its end. All
// its waits are in real time: the world stands still behind it.
// NEXT and HOME leave through an interstitial and the game loader; RESTART
// replays the level at once.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/layout/LayoutBinding.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/gameplay/ILevelWinScreen.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class Screen_LevelWin : public engine::Behaviour, public ILevelWinScreen {
 public:
  engine::Ref<engine::Text> text_currentLevel;
  engine::Ref<engine::Text> text_bestTime;
  engine::Ref<engine::Text> text_currentTime;
  engine::Ref<engine::Text> text_coinsGained;
  engine::Ref<engine::Text> text_coinsDoubled;
  // Shown only when this run set the best time.
  engine::Ref<engine::GameObject> buttonNewRecord;
  engine::Ref<engine::GameObject> buttonDoubleCoins;
  // Star fills, first star first: at least three.
  std::vector<engine::Ref<engine::Image>> image_starFill;
  std::vector<engine::Ref<engine::Image>> image_coinsTemplateList;
  std::vector<engine::Ref<engine::Image>> image_coinsTemplateListDouble;
  // The top bar's title while this screen is open.
  std::string text_Title;

  void Show(const LevelRef& level, float levelTime, int coinGained, int achievedStars) override;

  void Button_NextLevelClicked();
  void Button_RestartClicked();
  void Button_HomeClicked();
  void Button_DoubleCoinsClicked();
  // Stops the coin reveal under way.
  void StopCoinsMovement();

  engine::Routine ShowAchievedStars(int achieveStar);
  engine::Routine CoinsAnimation();
  engine::Routine CoinsAnimation_Double();
  engine::Routine AddCoinsAfterDelay();
  void LoadScene(const std::string& sceneName);

  int coinsGained() const { return coinsGained_; }

  // After a Free-mode win: another free level, a different one from
  // `played` whenever the list has two or more.
  static LevelRef NextFreeLevel(const Level* played);

  // What its layout file binds and fills.
  static void DeclareLayout(engine::LayoutBinding<Screen_LevelWin>& layout);

 protected:
  void OnEnable() override;

 private:
  engine::Routine RevealCoins(std::vector<engine::Ref<engine::Image>> images);
  void DoubleCoinsPaid();

  int coinsGained_ = 0;
  engine::RoutineHandle stopCoinsAnimation_;
};

}  // namespace game
