/*
 * Assembles the rating pop-up as a tree: a dimming panel stretched over the canvas, a centred
 * window on it, and five stars and two buttons on the window. The panel carries both the KTScreen
 * and the Screen_RatingPopUp behaviour, and the buttons forward their clicks to that one behaviour
 * through Bind. The behaviour therefore has to exist before the buttons are wired. It also
 * receives the star images, in the order they are created.
 */
#include "game/content/RatingPopUpLayout.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/KTScreen.h"
#include "game/framework/Screen_RatingPopUp.h"

namespace game {
namespace {
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// A centred element of the given size and offset (canvas units).
GameObject* Element(const std::string& name, engine::Transform* parent, Vector2 position, Vector2 size,
                    engine::Color color) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  auto* rect = static_cast<RectTransform*>(go->transform());
  rect->anchorMin({0.5f, 0.5f});
  rect->anchorMax({0.5f, 0.5f});
  rect->sizeDelta(size);
  rect->anchoredPosition(position);
  go->AddComponent<engine::Image>()->color = color;
  return go;
}

template <typename Fn>
void Bind(GameObject* buttonObject, Screen_RatingPopUp* popUp, Fn handler) {
  // The listener captures the pop-up pointer and its own copy of the handler, so it refers to none
  // of this function's locals once Bind has returned.
  buttonObject->AddComponent<engine::Button>()->onClick.AddListener([popUp, handler] { handler(popUp); }, popUp);
}
}  // namespace

GameObject* RatingPopUpLayout::Build(engine::Transform* canvas) {
  GameObject* panel = GameObject::CreateWith<RectTransform>("RatingPopUp", canvas);
  auto* panelRect = static_cast<RectTransform*>(panel->transform());
  panelRect->anchorMin({0, 0});
  panelRect->anchorMax({1, 1});
  panelRect->sizeDelta({0, 0});
  // Dims the screen beneath and takes its touches: an overlay, not full-screen.
  panel->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.6f);
  auto* screen = panel->AddComponent<KTScreen>();
  screen->screenName = KTScreenName::RatingPopUp;
  auto* popUp = panel->AddComponent<Screen_RatingPopUp>();

  GameObject* window = Element("Window", panel->transform(), {0, 0}, {1100, 640}, engine::Color(0.12f, 0.14f, 0.2f));
  for (int i = 0; i < kStarCount; ++i) {
    // Centres the row on the window: with five stars the offsets are (0 - 2) * 190 = -380, then
    // -190, 0, 190 and 380. Stars 160 wide leave gaps of 30.
    const float x = (static_cast<float>(i) - (kStarCount - 1) / 2.0f) * 190.0f;
    GameObject* star = Element("Button_Star", window->transform(), {x, 70}, {160, 160}, engine::Color::white);
    popUp->stars.emplace_back(star->GetComponent<engine::Image>());
    const int number = i + 1;
    Bind(star, popUp, [number](Screen_RatingPopUp* p) { p->Button_StarClicked(number); });
  }
  Bind(Element("Button_NotNow", window->transform(), {-230, -210}, {380, 130}, engine::Color(0.35f, 0.37f, 0.42f)),
       popUp, [](Screen_RatingPopUp* p) { p->Button_NotNowClicked(); });
  Bind(Element("Button_Submit", window->transform(), {230, -210}, {380, 130}, engine::Color(0.95f, 0.55f, 0.1f)),
       popUp, [](Screen_RatingPopUp* p) { p->Button_SubmitClicked(); });
  return panel;
}

}  // namespace game
