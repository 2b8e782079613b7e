/*
 * Builds a whole layout or a single template through one routine, in two passes inside a
 * construction batch. The first pass creates the objects and components of the subtree, the second
 * runs the setters parsed at load time.
 */
#include "engine/ui/LayoutBuilder.h"

#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/LayoutDocument.h"
#include "engine/ui/RectTransform.h"

namespace engine {

GameObject* LayoutBuilder::Build(const std::shared_ptr<const LayoutDocument>& document, Transform* parent) {
  return BuildFrom(document, 0, parent, false);
}

GameObject* LayoutBuilder::BuildTemplate(const std::shared_ptr<const LayoutDocument>& document, int element,
                                         Transform* parent) {
  return BuildFrom(document, element, parent, true);
}

GameObject* LayoutBuilder::BuildFrom(const std::shared_ptr<const LayoutDocument>& document, int first,
                                     Transform* parent, bool asCopy) {
  // Bad input returns null before the batch opens, so BeginConstruction stays paired with
  // EndConstruction.
  if (!document || first < 0 || first >= static_cast<int>(document->elements.size())) return nullptr;
  World& world = World::Current();
  world.BeginConstruction();
  LayoutBuild build;
  build.document = document;
  // Sized for the whole document even when one template is built, because setters look targets up
  // by document index. Elements outside the subtree stay null, and element reference setters leave
  // their field alone then.
  build.objects.assign(document->elements.size(), nullptr);
  std::vector<std::pair<int, std::vector<Component*>>> made;
  // Pre-order: an element's subtree follows it until the next index whose
  // parent lies outside.
  const auto& elements = document->elements;
  for (size_t i = static_cast<size_t>(first); i < elements.size(); ++i) {
    const LayoutDocument::Element& e = elements[i];
    if (static_cast<int>(i) != first && !document->IsInside(static_cast<int>(i), first)) break;
    // Pre-order guarantees that the parent's object already exists here.
    Transform* under = static_cast<int>(i) == first ? parent : build.objects[static_cast<size_t>(e.parent)]->transform();
    GameObject* go = GameObject::CreateWith<RectTransform>(e.name, under);
    auto* rect = static_cast<RectTransform*>(go->transform());
    rect->anchorMin(e.rect.anchorMin);
    rect->anchorMax(e.rect.anchorMax);
    rect->pivot(e.rect.pivot);
    rect->sizeDelta(e.rect.size);
    rect->anchoredPosition(e.rect.position);
    const bool copyRoot = asCopy && static_cast<int>(i) == first;
    // A copy's root ignores its own template flag, but templates nested inside it still start
    // inactive.
    go->SetActive(e.active && (!e.isTemplate || copyRoot));
    build.objects[i] = go;
    std::vector<Component*> components;
    for (const auto& spec : e.components) components.push_back(spec.type->add(*go));
    made.emplace_back(static_cast<int>(i), std::move(components));
  }
  // Waits until every object exists, as a reference may point to a later element. Components pair
  // with their specs by position, so both lists must keep the same order.
  for (const auto& [index, components] : made) {
    const auto& specs = elements[static_cast<size_t>(index)].components;
    for (size_t c = 0; c < specs.size(); ++c) {
      for (const LayoutSetter& set : specs[c].setters) set(*components[c], build);
    }
  }
  GameObject* root = build.objects[static_cast<size_t>(first)];
  world.EndConstruction();
  return root;
}

}  // namespace engine
