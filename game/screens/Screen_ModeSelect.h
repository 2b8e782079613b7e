#pragma once
// The mode screen: Free, Easy or Hard. The three mode buttons only record
// the choice ("CURRENT_LEVELTYPE") and move the highlight ("CurrentMode",
// the index of the highlight image each button passes); the confirm control
// starts the mode: Easy and Hard open the level select, Free plays a random
// free course at once, with no advert.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutBinding.h"
#include "engine/ui/Image.h"
#include "game/data/LevelType.h"

namespace game {

class Screen_ModeSelect : public engine::Behaviour {
 public:
  // What its layout file may fill and bind.
  static void DeclareLayout(engine::LayoutBinding<Screen_ModeSelect>& layout);

  std::vector<engine::Ref<engine::Image>> hoverImage;

  // The mode chosen last, stored; EASY when none was.
  static LevelType CURRENT_LEVELTYPE();
  static void CURRENT_LEVELTYPE(LevelType value);

  void Button_FreeModeClicked(int currentHover);
  void Button_EasyModeClicked(int currentHover);
  void Button_HardModeClicked(int currentHover);
  // Hides every highlight, stores the index, shows that one.
  void HoverSetter(int currentHover);
  // The confirm control.
  void ModeSelect();

 protected:
  void OnEnable() override;

 private:
  void Choose(LevelType mode, int currentHover);
};

}  // namespace game
