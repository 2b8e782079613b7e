/*
 * Creates canvas elements in two basic ways, which the other helpers build on: Element gives a
 * fixed size at an anchor point, Covering stretches over the parent. Stretched and Panel add an
 * image or a KTScreen to a cover, and LabelledButton combines an Element, a Label and a click
 * listener.
 */
#include "game/content/SceneUi.h"

#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/KTScreen.h"

namespace game {

using engine::GameObject;
using engine::RectTransform;
using engine::Transform;

GameObject* SceneUi::Element(const std::string& name, Transform* parent, engine::Vector2 anchor,
                             engine::Vector2 position, engine::Vector2 size, const engine::Color* colour) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  auto* rect = static_cast<RectTransform*>(go->transform());
  rect->anchorMin(anchor);
  rect->anchorMax(anchor);
  rect->sizeDelta(size);
  rect->anchoredPosition(position);
  // A null colour gives an element without an image, useful purely for layout.
  if (colour) go->AddComponent<engine::Image>()->color = *colour;
  return go;
}

GameObject* SceneUi::Covering(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  auto* rect = static_cast<RectTransform*>(go->transform());
  rect->anchorMin({0, 0});
  rect->anchorMax({1, 1});
  // With the anchors at opposite corners sizeDelta is added to the parent's size, so zero means an
  // exact fit that follows the parent when it is resized.
  rect->sizeDelta({0, 0});
  return go;
}

GameObject* SceneUi::Stretched(const std::string& name, Transform* parent, const engine::Color& colour) {
  GameObject* go = Covering(name, parent);
  go->AddComponent<engine::Image>()->color = colour;
  return go;
}

void SceneUi::Label(GameObject* on, const std::string& text, int size) {
  auto* label = Covering("Text", on->transform())->AddComponent<engine::Text>();
  label->font = engine::Resources::LoadFont("fonts/DejaVuSans-Bold");
  label->fontSize = size;
  label->alignment = engine::TextAnchor::MiddleCenter;
  // The text covers the whole element, so it must not take the touches meant for the button
  // beneath.
  label->raycastTarget = false;
  label->text(text);
}

GameObject* SceneUi::Panel(Transform* canvas, const std::string& name, KTScreenName screenName, bool first) {
  GameObject* panel = Covering(name, canvas);
  auto* screen = panel->AddComponent<KTScreen>();
  screen->screenName = screenName;
  screen->fullScreen = true;
  screen->firstScreen = first;
  return panel;
}

GameObject* SceneUi::LabelledButton(const std::string& name, Transform* parent, engine::Vector2 anchor,
                                    engine::Vector2 position, engine::Vector2 size, const engine::Color& colour,
                                    const std::string& text, std::function<void()> onClick) {
  GameObject* go = Element(name, parent, anchor, position, size, &colour);
  // The text is 40 percent of the button's height, rounded down: a height of 72 gives 28.8 and so
  // size 28.
  Label(go, text, static_cast<int>(size.y * 0.4f));
  auto* button = go->AddComponent<engine::Button>();
  button->onClick.AddListener(std::move(onClick), button);
  return go;
}

}  // namespace game
