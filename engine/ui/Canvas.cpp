/*
 * Fits root canvases to the screen and lays out the elements below them. An enabled canvas
 * registers with the world's EventSystem, and that list gives the draw order. An update pass takes
 * the active roots in this order, sizes each to the screen and then walks its tree from parent to
 * child, letting layout controllers act before their node's children are placed. A canvas nested
 * under another takes its scale from the outermost one and is placed as part of that tree.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::Awake() {
  // The UI's per-world service: routes pointers and runs the canvas pass.
  World::Current().Subsystem<EventSystem>();
  PlaceOnScreen();
}

void Canvas::OnEnable() { World::Current().Subsystem<EventSystem>().AddCanvas(this); }

// Asks for the system without creating one, since with none there is no list to leave.
void Canvas::OnDisable() {
  if (EventSystem* events = World::Current().GetSubsystem<EventSystem>()) events->RemoveCanvas(this);
}

// For a reference of 1920x1080 on a 960x1080 screen the ratios are 0.5 and 1. Expand takes 0.5, so
// the canvas is never smaller than the reference; Shrink takes 1, so it is never larger. Without a
// positive reference size the scale is 1.
float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root != this) return root->scaleFactor();
  const Vector2 ref = referenceResolution;
  if (!(ref.x > 0) || !(ref.y > 0)) return 1;
  const float byWidth = static_cast<float>(Screen::width()) / ref.x;
  const float byHeight = static_cast<float>(Screen::height()) / ref.y;
  if (screenMatchMode == ScreenMatchMode::Expand) return std::min(byWidth, byHeight);
  if (screenMatchMode == ScreenMatchMode::Shrink) return std::max(byWidth, byHeight);
  // Blending the logarithms treats halving and doubling as equal steps: ratios 0.5 and 2 at match
  // 0.5 give 1, where a plain average would give 1.25.
  const float logW = std::log2(byWidth);
  const float logH = std::log2(byHeight);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logW + (logH - logW) * match);
}

Vector2 Canvas::size() const {
  const float s = scaleFactor();
  return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / s;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

Canvas* Canvas::rootCanvas() const {
  Canvas* found = const_cast<Canvas*>(this);
  // The walk goes on to the top, so the outermost canvas wins, not the nearest. With none above,
  // the result is this canvas.
  for (Transform* t = transform()->parent(); t; t = t->parent()) {
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  }
  return found;
}

// Unlike rootCanvas, the search includes the given transform itself, and the result is null when
// no canvas is found or the transform is null.
Canvas* Canvas::Of(const Transform* transform) {
  Canvas* found = nullptr;
  for (const Transform* t = transform; t; t = t->parent()) {
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  }
  return found;
}

std::vector<Canvas*> Canvas::AllCanvases(bool includeInactive) {
  std::vector<Canvas*> all = World::Current().FindObjectsOfType<Canvas>(includeInactive);
  std::stable_sort(all.begin(), all.end(),
                   [](const Canvas* a, const Canvas* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  return all;
}

std::vector<Canvas*> Canvas::InDrawOrder() {
  std::vector<Canvas*> roots;
  const EventSystem* events = World::Current().GetSubsystem<EventSystem>();
  if (!events) return roots;
  for (const Ref<Canvas>& ref : events->canvases()) {
    Canvas* c = ref.Get();
    if (c && c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  }
  // The instance id breaks ties, so canvases with equal sortOrder keep the same order from call to
  // call.
  std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->GetInstanceID() < b->GetInstanceID();
  });
  return roots;
}

// Size times scale gives back the screen: a 960 pixel width at scale 0.5 is 1920 units wide. With
// anchors and pivot in the middle, the position is the screen's centre.
void Canvas::PlaceOnScreen() {
  if (!isRootCanvas()) return;
  const float s = scaleFactor();
  Transform* t = transform();
  t->localPosition(Vector3(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0));
  t->localRotation(IdentityRotation());
  t->localScale(Vector3(s, s, s));
  if (auto* rt = dynamic_cast<RectTransform*>(t)) {
    rt->anchorMin(Vector2(0.5f));
    rt->anchorMax(Vector2(0.5f));
    rt->pivot(Vector2(0.5f));
    rt->sizeDelta(size());
  }
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : InDrawOrder()) {
    // Placement comes first because the rect handed to the walk is read from the root it has just
    // sized.
    c->PlaceOnScreen();
    UpdateTree(c->transform(), RectTransform::LocalRectOf(c->transform()));
  }
}

void Canvas::UpdateTree(Transform* node, const Rect& placed) {
  // The cross-cast costs more than the rest of the walk, and most
  // components are no layout controllers: ask once per type.
  // Keyed by the type's record, not its name: hashing and comparing names
  // cost as much as the cast. (A type seen under two records is asked twice.)
  static std::unordered_map<const std::type_info*, bool> controllerTypes;
  Rect rect = placed;
  bool controlled = false;
  for (const auto& component : node->gameObject()->components()) {
    Component* c = component.get();
    auto [it, fresh] = controllerTypes.try_emplace(&typeid(*c), false);
    if (fresh) it->second = dynamic_cast<ILayoutController*>(c) != nullptr;
    // The type table says only what a component can do; whether it is switched on is asked on
    // every pass.
    if (!it->second || !c->IsEnabledForCallbacks()) continue;
    dynamic_cast<ILayoutController*>(c)->SetLayout();
    controlled = true;
  }
  // A controller may have moved its own element (the safe area does).
  if (controlled && node->parent()) rect = RectTransform::UpdateFromParent(node, RectTransform::LocalRectOf(node->parent()));
  // Children come last because they are placed against rect, which is final only after the
  // controllers have run. An inactive child is skipped with its whole subtree.
  for (Transform* child : node->children()) {
    if (!child->gameObject()->activeInHierarchy()) continue;
    UpdateTree(child, RectTransform::UpdateFromParent(child, rect));
  }
}

}  // namespace engine
