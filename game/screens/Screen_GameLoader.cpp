#include "game/screens/Screen_GameLoader.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTScreen.h"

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

engine::GameObject* Screen_GameLoader::BuildPanel(engine::Transform* canvas) {
  using engine::GameObject;
  using engine::RectTransform;
  GameObject* panel = GameObject::CreateWith<RectTransform>("GameLoader", canvas);
  auto* panelRect = static_cast<RectTransform*>(panel->transform());
  panelRect->anchorMin({0, 0});
  panelRect->anchorMax({1, 1});
  panelRect->sizeDelta({0, 0});
  panel->AddComponent<engine::Image>()->color = engine::Color(0.06f, 0.07f, 0.1f);
  auto* screen = panel->AddComponent<KTScreen>();
  screen->screenName = KTScreenName::GameLoader;
  screen->fullScreen = true;
  auto* loader = panel->AddComponent<Screen_GameLoader>();

  GameObject* button = GameObject::CreateWith<RectTransform>("Button_TapToContinue", panel->transform());
  auto* buttonRect = static_cast<RectTransform*>(button->transform());
  buttonRect->sizeDelta({900, 200});
  buttonRect->anchoredPosition({0, -120});
  button->AddComponent<engine::Image>()->color = engine::Color(0.95f, 0.55f, 0.1f);
  button->AddComponent<engine::Button>()->onClick.AddListener([loader] { loader->Button_TapToContinueClicked(); },
                                                              loader);
  GameObject* label = GameObject::CreateWith<RectTransform>("Text_TapToContinue", button->transform());
  auto* labelRect = static_cast<RectTransform*>(label->transform());
  labelRect->anchorMin({0, 0});
  labelRect->anchorMax({1, 1});
  labelRect->sizeDelta({0, 0});
  auto* text = label->AddComponent<engine::Text>();
  text->text("TAP TO CONTINUE");
  text->fontSize = 72;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
  text->raycastTarget = false;
  return panel;
}

}  // namespace game
