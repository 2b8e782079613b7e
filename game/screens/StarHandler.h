#pragma once
// The stars on one level button of the level select: when the button
// becomes active it shows as many star images as the level's stored stars.
// The level is the one at LevelsManager's currentLevelNumber, which the
// level select sets just before it makes each button.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutBinding.h"
#include "game/data/LevelsList.h"

namespace game {

class StarHandler : public engine::Behaviour {
 public:
  // What its layout file may fill and bind.
  static void DeclareLayout(engine::LayoutBinding<StarHandler>& layout);

  // Hidden in the template; only ever shown here.
  std::vector<engine::Ref<engine::GameObject>> image_showingStars;
  LevelsList levels;

  // The same choice of list as the level select's.
  void SelectLevelsList();
  // The Easy list in Easy mode, the Hard list in Hard mode; otherwise (Free)
  // `levels` stays as it is.
  static void SelectModeList(LevelsList& levels);

 protected:
  void OnEnable() override;
};

}  // namespace game
