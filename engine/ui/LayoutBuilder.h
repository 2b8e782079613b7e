#pragma once
// Turns a checked layout into objects: one rect-transform object per
// element in the authored tree, its components added in the authored order,
// then every authored value applied (so references find their targets).
// Elements are built in their authored active state and templates inactive;
// everything happens inside one construction batch, so no creation or
// activation code runs before the whole panel is there, and a panel built
// inactive runs none until it is first shown.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

class LayoutDocument;

class LayoutBuilder {
 public:
  // The whole layout under `parent`; its root.
  static GameObject* Build(const std::shared_ptr<const LayoutDocument>& document, Transform* parent);
  // A copy of one template element, active (Prefab builders call it).
  static GameObject* BuildTemplate(const std::shared_ptr<const LayoutDocument>& document, int element,
                                   Transform* parent);

 private:
  static GameObject* BuildFrom(const std::shared_ptr<const LayoutDocument>& document, int element,
                               Transform* parent, bool asCopy);
};

}  // namespace engine
