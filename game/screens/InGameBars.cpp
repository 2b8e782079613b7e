/*
 * Looks the bar singletons up afresh in every call and keeps no pointer between calls; retitling
 * hides the back button even when the bar has no title text.
 */
#include "game/screens/InGameBars.h"

#include "game/screens/BottomBar.h"
#include "game/screens/TopBar.h"

namespace game {

void InGameBars::HideBars() {
  if (TopBar* top = TopBar::Instance()) top->Hide();
  if (BottomBar* bottom = BottomBar::Instance()) bottom->Hide();
}

void InGameBars::ShowBars() {
  if (TopBar* top = TopBar::Instance()) top->Show();
  if (BottomBar* bottom = BottomBar::Instance()) bottom->Show();
}

void InGameBars::Retitle(const std::string& title) {
  TopBar* top = TopBar::Instance();
  if (!top) return;
  top->HideButtonBack();
  if (top->text_topBarTitle) top->text_topBarTitle->text(title);
}

}  // namespace game
