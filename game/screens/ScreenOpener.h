#pragma once
// A layout's way from one screen to another where no screen's own code
// leads (the garage on to the mode screen): its button pushes the panel of
// `screenName` with the screen manager's OpenScreen, with button feedback.
#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutBinding.h"
#include "game/framework/KTScreenName.h"

namespace game {

class ScreenOpener : public engine::Behaviour {
 public:
  static void DeclareLayout(engine::LayoutBinding<ScreenOpener>& layout);

  KTScreenName screenName = KTScreenName::Main;

  void OpenScreen();
};

}  // namespace game
