#pragma once
// The screen manager of one scene. At creation it collects the scene's screen
// panels (direct children of its canvases carrying a KTScreen); at start it
// shows the panel marked first; from then on it keeps a navigation stack:
// opening a screen pushes and shows it, Back pops the top and shows the one
// beneath. A full-screen screen hides the one beneath while it is open; any
// other screen is an overlay over it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/framework/KTScreenName.h"

namespace game {

class KTScreen;

class GUIManager : public engine::Behaviour {
 public:
  static GUIManager* Instance() { return instance_.Get(); }

  void OpenScreenExplicitly(KTScreenName screenName);
  void OpenScreen(engine::GameObject* screen);
  void Back();

  // The panel on top of the stack; null while the stack is empty.
  engine::GameObject* CURRENTPANEL() const;
  // Main while the stack is empty.
  KTScreenName CURRENTSCREENNAME() const;

  // A rebuilt panel (live layout editing) takes the old one's place in the
  // panels and on the stack.
  void ReplacePanel(engine::GameObject* old, engine::GameObject* now);

  void StartGUI();
  void showCurrentPanel();
  void hideCurrentPanel();
  void clearStack();

  const std::vector<engine::Ref<engine::GameObject>>& panels() const { return panels_; }
  const std::vector<engine::Ref<engine::GameObject>>& navPanel() const { return navPanel_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  // First collected panel with that screen name, if any.
  engine::GameObject* FindPanel(KTScreenName name) const;
  static KTScreen* ScreenOf(const engine::GameObject* panel);

  std::vector<engine::Ref<engine::GameObject>> panels_;
  std::vector<engine::Ref<engine::GameObject>> navPanel_;
  static inline engine::Ref<GUIManager> instance_;
};

}  // namespace game
