#pragma once
// The few canvas building blocks the scene builders share: anchored
// elements, full covers, labels in the game's font, screen panels and
// labelled buttons, all in canvas units of the 1920 x 1080 reference.
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/framework/KTScreenName.h"

namespace game {

class SceneUi {
 public:
  // An element anchored at `anchor` of its parent (0..1 each way), offset by
  // `position`, with an image of `colour` when given.
  static engine::GameObject* Element(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                                     engine::Vector2 position, engine::Vector2 size, const engine::Color* colour);
  // An element covering its whole parent.
  static engine::GameObject* Covering(const std::string& name, engine::Transform* parent);
  static engine::GameObject* Stretched(const std::string& name, engine::Transform* parent,
                                       const engine::Color& colour);
  // Centred text over the whole of `on`.
  static void Label(engine::GameObject* on, const std::string& text, int size);
  // A full-screen panel the GUI manager shows as `screenName`.
  static engine::GameObject* Panel(engine::Transform* canvas, const std::string& name, KTScreenName screenName,
                                   bool first);
  // A coloured, labelled button that calls `onClick` (owned by the button).
  static engine::GameObject* LabelledButton(const std::string& name, engine::Transform* parent,
                                            engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                            const engine::Color& colour, const std::string& text,
                                            std::function<void()> onClick);
};

}  // namespace game
