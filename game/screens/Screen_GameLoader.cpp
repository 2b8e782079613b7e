#include "game/screens/Screen_GameLoader.h"

#include "game/framework/GUIManager.h"

namespace game {

// The manager opens the screen first and hands the step over afterwards, so
// clearing here never loses it.
void Screen_GameLoader::OnEnable() { continueAction = nullptr; }

void Screen_GameLoader::Show(TapToContinueAction action) { continueAction = std::move(action); }

void Screen_GameLoader::Button_TapToContinueClicked() {
  if (continueAction) {
    // A copy: the step may hand this screen a new one while it runs.
    TapToContinueAction step = continueAction;
    step();
    return;
  }
  if (GUIManager* gui = GUIManager::Instance()) gui->Back();
}

void Screen_GameLoader::DeclareLayout(engine::LayoutBinding<Screen_GameLoader>& layout) {
  layout.Handler("Button_TapToContinueClicked", &Screen_GameLoader::Button_TapToContinueClicked);
}

}  // namespace game
