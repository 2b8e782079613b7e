#pragma once
// Opens the rate-the-game pop-up (Screen_RatingPopUp) over the current screen
// with the application's own identifier. Long-lived: made with the menu
// scene and kept across loads; the win screen calls RateGame once, when the
// count of won runs becomes 2. Haptics (KTVibrationsManager) and the
// unscaled clock (RealTime) are the other small services of the framework.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class KTRateManager : public engine::Behaviour {
 public:
  static KTRateManager* Instance() { return instance_.Get(); }

  // Nothing, with a log line, when the scene's screen manager has no rating
  // pop-up to open.
  void RateGame();

 protected:
  void Awake() override;

 private:
  static inline engine::Ref<KTRateManager> instance_;
};

}  // namespace game
