/*
 * A button press plays feedback, then walks the manager's panels in order and opens the first
 * whose KTScreen carries the wanted name; with no manager or no match, the feedback is all that
 * happens.
 */
#include "game/screens/ScreenOpener.h"

#include "game/framework/ButtonFeedback.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTScreen.h"

namespace game {

void ScreenOpener::DeclareLayout(engine::LayoutBinding<ScreenOpener>& layout) {
  layout.Handler("OpenScreen", &ScreenOpener::OpenScreen);
}

void ScreenOpener::OpenScreen() {
  ButtonFeedback::Play();
  GUIManager* gui = GUIManager::Instance();
  if (!gui) return;
  for (const auto& panel : gui->panels()) {
    const KTScreen* screen = panel ? panel->GetComponent<KTScreen>() : nullptr;
    if (screen && screen->screenName == screenName) {
      gui->OpenScreen(panel.Get());
      return;
    }
  }
}

}  // namespace game
