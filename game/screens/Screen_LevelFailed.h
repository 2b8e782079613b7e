#pragma once
// The fail screen (screen Lose), after the revive offer was turned down: the
// level's number, its best time, this run's time and no coins. RESTART and
// HOME load their scene at once, with no advert.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/layout/LayoutBinding.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class Screen_LevelFailed : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> text_levelNumber;
  engine::Ref<engine::Text> text_bestTime;
  engine::Ref<engine::Text> text_currentTime;
  engine::Ref<engine::Text> text_coinsGained;
  std::string text_Title;

  void Button_HomeClicked();
  void Button_RestartClicked();

  // What its layout file binds and fills.
  static void DeclareLayout(engine::LayoutBinding<Screen_LevelFailed>& layout);

 protected:
  void OnEnable() override;
};

}  // namespace game
