#pragma once
// Reaching the named parts of an object built from a layout template (a level
// button's "Image_Lock", an avatar tile's "Image_Buy"): both tolerate a
// missing part, which an authored template may leave out.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

// The child at `nameOrPath` below `parent`, or null.
inline engine::GameObject* ChildNamed(const engine::GameObject* parent, std::string_view nameOrPath) {
  const engine::Transform* child = parent ? parent->transform()->Find(nameOrPath) : nullptr;
  return child ? child->gameObject() : nullptr;
}

inline void SetActive(engine::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

}  // namespace game
