/*
 * Keeps two lists of panel references: those found in this scene, and the stack of opened ones,
 * whose last element is the current screen. Awake fills the first and StartGUI, run from Start,
 * rebuilds the second from it, so lookups by screen name need Awake to have run. Opening goes
 * through FindPanel, so only a collected panel is ever pushed. References are tested before they
 * are used to show or hide a panel.
 */
#include "game/framework/GUIManager.h"

#include "engine/core/Application.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/framework/KTScreen.h"

namespace game {

using engine::GameObject;
using engine::Ref;

void GUIManager::Awake() {
  engine::ClaimSingleInstance(instance_, this);
  panels_.clear();
  for (engine::Canvas* canvas : engine::Canvas::AllCanvases()) {
    // A canvas that is disabled at this moment contributes no panels, and nothing collects again
    // later.
    if (!canvas->enabled() || canvas->gameObject()->scene() != gameObject()->scene()) continue;
    for (engine::Transform* child : canvas->transform()->children()) {
      if (ScreenOf(child->gameObject())) panels_.emplace_back(child->gameObject());
    }
  }
  engine::Application::targetFrameRate(60);
}

void GUIManager::Start() { StartGUI(); }

KTScreen* GUIManager::ScreenOf(const GameObject* panel) {
  return panel ? panel->GetComponent<KTScreen>() : nullptr;
}

GameObject* GUIManager::FindPanel(KTScreenName name) const {
  for (const auto& panel : panels_) {
    if (KTScreen* screen = ScreenOf(panel.Get()); screen && screen->screenName == name) return panel.Get();
  }
  return nullptr;
}

void GUIManager::ReplacePanel(engine::GameObject* old, engine::GameObject* now) {
  // A panel can be on the stack more than once, so every match is replaced. The new panel's active
  // state is left to the caller.
  for (auto* list : {&panels_, &navPanel_}) {
    for (auto& panel : *list) {
      if (panel.Get() == old) panel = engine::Ref<engine::GameObject>(now);
    }
  }
}

void GUIManager::StartGUI() {
  for (const auto& panel : panels_) {
    // Panels saved active in the scene are hidden first, so only the first screen shows.
    if (panel) panel->SetActive(false);
  }
  navPanel_.clear();
  for (const auto& panel : panels_) {
    if (KTScreen* screen = ScreenOf(panel.Get()); screen && screen->firstScreen) {
      navPanel_.push_back(panel);
      break;
    }
  }
  showCurrentPanel();
}

void GUIManager::OpenScreenExplicitly(KTScreenName screenName) {
  GameObject* target = FindPanel(screenName);
  if (!target || navPanel_.empty()) return;
  GameObject* top = navPanel_.back().Get();
  // A request for the screen already on top is dropped, so a repeated press does not stack it
  // twice. The comparison is by object name.
  if (!top || top->name() != target->name()) OpenScreen(target);
}

void GUIManager::OpenScreen(GameObject* screen) {
  KTScreen* marker = ScreenOf(screen);
  if (!marker) return;
  GameObject* found = FindPanel(marker->screenName);
  // A screen the scene does not hold changes nothing, not even the top.
  if (!found) return;
  // This has to come before the push, because hiding acts on whatever is on top of the stack.
  if (marker->fullScreen) hideCurrentPanel();
  navPanel_.emplace_back(found);
  showCurrentPanel();
}

void GUIManager::Back() {
  if (navPanel_.empty()) return;
  // Copied, not referenced, since the pop destroys the element. From [Main, Settings] this hides
  // Settings and shows Main; popping the last panel leaves nothing to show.
  Ref<GameObject> top = navPanel_.back();
  navPanel_.pop_back();
  if (top) top->SetActive(false);
  showCurrentPanel();
}

GameObject* GUIManager::CURRENTPANEL() const { return navPanel_.empty() ? nullptr : navPanel_.back().Get(); }

KTScreenName GUIManager::CURRENTSCREENNAME() const {
  KTScreen* screen = ScreenOf(CURRENTPANEL());
  return screen ? screen->screenName : KTScreenName::Main;
}

void GUIManager::showCurrentPanel() {
  if (GameObject* top = CURRENTPANEL()) top->SetActive(true);
}

void GUIManager::hideCurrentPanel() {
  if (GameObject* top = CURRENTPANEL()) top->SetActive(false);
}

void GUIManager::clearStack() {
  for (auto it = navPanel_.rbegin(); it != navPanel_.rend(); ++it) {
    if (*it) (*it)->SetActive(false);
  }
  navPanel_.clear();
}

}  // namespace game
