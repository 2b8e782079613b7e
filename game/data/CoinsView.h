#pragma once
// Whatever shows the coin balance (the top bar) registers here, so the stored
// data can tell it about changes without knowing the screens.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class CoinsView : public engine::Behaviour {
 public:
  // Called after the balance was stored, with the balance before the change.
  virtual void UpdateUI(int previousCoinsValue) = 0;

  // The live view, if any (a destroyed one counts as none).
  static CoinsView* Current() { return current_.Get(); }
  static void Register(CoinsView* view) { current_ = engine::Ref<CoinsView>(view); }

 private:
  static inline engine::Ref<CoinsView> current_;
};

}  // namespace game
