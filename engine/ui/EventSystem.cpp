/*
 * Turns each frame's touches into handler calls on game objects. OnInput advances the input,
 * brings the canvases up to date and passes each touch to Process, which presses, drags or
 * releases by its phase. A touch's state lives in pointers_, keyed by finger id, from its press
 * until its release or cancellation. Targets come from Raycast, which walks the canvases top down
 * and each tree depth first; the parent chain above the hit then decides which object receives the
 * call.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

bool Live(const Component* c) { return c->IsEnabledForCallbacks() && c->gameObject()->activeInHierarchy(); }

template <typename T>
bool Handles(const GameObject* go) {
  if (!go || !go->activeInHierarchy()) return false;
  for (const auto& c : go->components()) {
    if (dynamic_cast<T*>(c.get()) && c->IsEnabledForCallbacks()) return true;
  }
  return false;
}

// The first object from `go` up the parent chain with a live T.
template <typename T>
GameObject* HandlerUpChain(GameObject* go) {
  // A null start gives null, so the result of a Raycast that missed can be passed straight in.
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    if (Handles<T>(t->gameObject())) return t->gameObject();
  }
  return nullptr;
}

// Calls every live T on the object. Handlers may switch things off or
// destroy them as they run, so each is checked just before its call.
template <typename T, typename Fn>
bool Execute(GameObject* go, Fn&& fn) {
  if (!go || !go->activeInHierarchy()) return false;
  // The matching components are gathered before the first call, so a handler that adds or removes
  // components does not disturb the loop over components().
  std::vector<Ref<Component>> targets;
  for (const auto& c : go->components()) {
    if (dynamic_cast<T*>(c.get())) targets.emplace_back(c.get());
  }
  bool any = false;
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.Get();
    if (!c || !Live(c) || c->destroyed()) continue;
    fn(*dynamic_cast<T*>(c));
    any = true;
  }
  return any;
}

// The first enabled graphic that takes pointers, or null; a graphic with raycastTarget off does
// not hide another one on the same object.
const Graphic* TargetOf(const GameObject* go) {
  for (const auto& c : go->components()) {
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget && g->enabled()) return g;
  }
  return nullptr;
}

// Depth first in drawing order, carrying each parent's rectangle and matrix
// down; hits are appended, so the last is on top.
void Collect(Transform* t, const Rect& rect, const Matrix4& toScreen, Vector2 p, std::vector<GameObject*>& hits) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  const Graphic* target = TargetOf(go);
  const auto* mask = go->GetComponent<RectMask2D>();
  const bool clips = mask && mask->enabled();
  if (target || clips) {
    Vector2 local;
    const bool mapped = RectTransform::MapToLocal(toScreen, p, local);
    const bool inside = mapped && rect.Contains(local);
    // Returning here drops the mask's own graphic and its whole subtree, so nothing below it is
    // hit outside its rectangle.
    if (clips && !inside) return;
    // Local units have the pivot at the origin, so the rectangle at its own size holds local x scale.
    if (target && (inside || (mapped && target->hitScale() < 1 && rect.Contains(local * target->hitScale())))) {
      // With hitScale 0.9 and a rectangle from x -50 to 50, a local x of 55 is tested as 49.5 and
      // still hits.
      hits.push_back(go);
    }
  }
  // Children are visited even when the point misses this rectangle, because without a mask they
  // may reach outside it. They come after their parent in hits, and so lie over it.
  for (Transform* child : t->children()) {
    if (!child->gameObject()->activeInHierarchy()) continue;
    const Rect childRect = RectTransform::UpdateFromParent(child, rect);
    Collect(child, childRect, toScreen * RectTransform::LocalMatrix(child), p, hits);
  }
}

void CollectCanvas(const Canvas* canvas, Vector2 p, std::vector<GameObject*>& hits) {
  Transform* root = canvas->transform();
  Collect(root, RectTransform::RootRect(root), RectTransform::RootMatrix(root), p, hits);
}

// Without a canvas the scale is 1, which makes the drag threshold count in screen pixels.
float ScaleAt(const GameObject* go) {
  const Canvas* canvas = go ? Canvas::Of(go->transform()) : nullptr;
  return canvas ? canvas->scaleFactor() : 1.0f;
}

}  // namespace

EventSystem::EventSystem() {
  // Input must advance before pointers are routed, so it goes first.
  World::Current().Subsystem<InputState>();
}

void EventSystem::OnInput() {
  World& world = World::Current();
  InputState& input = world.Subsystem<InputState>();
  input.Advance(world.time().frameCount, world.time().unscaledDeltaTime);
  const std::vector<Touch> touches = input.touches();  // handlers may feed more input
  // The canvas pass is skipped when there is nothing to route. A pointer still in the map keeps
  // the frame going, so that it can be cancelled below.
  if (touches.empty() && pointers_.empty()) return;
  Canvas::ForceUpdateCanvases();
  for (const Touch& t : touches) Process(t);
  // A pointer whose touch vanished without an end (input reset) is cancelled.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    const bool present = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == it->first; });
    if (present) {
      ++it;
      continue;
    }
    // The entry is copied and erased before Release, so handlers no longer find this pointer in
    // the system, and the data they are given does not depend on the map.
    PointerEventData data = it->second;
    it = pointers_.erase(it);
    Release(data, true);
  }
}

void EventSystem::OnRender() { Canvas::ForceUpdateCanvases(); }

void EventSystem::Process(const Touch& touch) {
  if (touch.phase == TouchPhase::Began) {
    PointerEventData& data = pointers_[touch.fingerId];
    data = PointerEventData{};
    data.pointerId = touch.fingerId;
    data.position = touch.position;
    Press(data);
    return;
  }
  auto it = pointers_.find(touch.fingerId);
  if (it == pointers_.end()) return;  // went down before the event system was watching
  PointerEventData& data = it->second;
  data.position = touch.position;
  data.delta = touch.deltaPosition;
  // Runs for the final phase too, so movement that arrives together with the end of the touch
  // reaches the drag handlers before the release.
  Drag(data);
  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
    PointerEventData done = data;
    pointers_.erase(it);
    Release(done, touch.phase == TouchPhase::Canceled);
  }
}

void EventSystem::Press(PointerEventData& data) {
  data.pressPosition = data.position;
  data.delta = Vector2(0);
  data.eligibleForClick = true;
  data.useDragThreshold = true;
  data.dragging = false;
  GameObject* hit = Raycast(data.position);
  data.pointerCurrentRaycast = hit;
  data.rawPointerPress = hit;

  GameObject* pressed = HandlerUpChain<IPointerDownHandler>(hit);
  if (pressed) {
    Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  } else {
    // Nothing on the chain takes the press, so an object that handles just clicks becomes the
    // press target without a down call; Release can then click it.
    pressed = HandlerUpChain<IPointerClickHandler>(hit);
  }
  data.pointerPress = pressed;
  GameObject* drag = HandlerUpChain<IDragHandler>(hit);
  data.pointerDrag = drag;
  if (drag) {
    // A handler can clear useDragThreshold here, after the default was set above; the drag then
    // begins at this pointer's next update, even without movement.
    Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) {
      h.OnInitializePotentialDrag(data);
    });
  }
}

void EventSystem::Drag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.Get();
  if (!drag) return;
  const bool moved = data.delta != Vector2(0);
  bool began = false;
  if (!data.dragging) {
    // Travel is measured from the press point, not from the last frame, and in canvas units: at a
    // scale factor of 2, 18 pixels are 9 units and stay below the default threshold of 10, while
    // 20 pixels start the drag.
    const Vector2 travel = (data.position - data.pressPosition) / ScaleAt(drag);
    if (data.useDragThreshold && glm::dot(travel, travel) < dragThreshold * dragThreshold) return;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    // Set after the calls, so OnBeginDrag handlers still see dragging as false.
    data.dragging = true;
    began = true;
  }
  // A resting finger sends no further OnDrag, but the update that begins the drag sends one even
  // when its delta is zero.
  if (!moved && !began) return;
  // The drag takes the finger from a different pressed object: no click.
  if (data.pointerPress.Get() != drag) {
    if (GameObject* pressed = data.pointerPress.Get()) {
      Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    }
    data.pointerPress.Reset();
    data.eligibleForClick = false;
  }
  Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

// The order is up, click, end of drag. A cancelled pointer skips the raycast and the click but
// still gets the other two.
void EventSystem::Release(PointerEventData& data, bool canceled) {
  GameObject* hit = canceled ? nullptr : Raycast(data.position);
  data.pointerCurrentRaycast = hit;
  GameObject* pressed = data.pointerPress.Get();
  if (pressed) Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // The lookup starts from what is under the finger now, so pressing a button's label and
  // releasing on its icon still clicks the button: both chains lead to it.
  if (!canceled && pressed && data.eligibleForClick && HandlerUpChain<IPointerClickHandler>(hit) == pressed) {
    Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging) {
    Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
  data.dragging = false;
  data.pointerPress.Reset();
  data.pointerDrag.Reset();
}

// Hits within a canvas come bottom first, so they are reversed as well as the canvases: a1, a2 on
// the lower canvas and b1, b2 on the upper give b2, b1, a2, a1.
std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screenPoint) const {
  std::vector<GameObject*> all;
  const std::vector<Canvas*> canvases = Canvas::InDrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    std::vector<GameObject*> hits;
    CollectCanvas(*it, screenPoint, hits);
    all.insert(all.end(), hits.rbegin(), hits.rend());
  }
  return all;
}

GameObject* EventSystem::Raycast(Vector2 screenPoint) const {
  const std::vector<Canvas*> canvases = Canvas::InDrawOrder();
  std::vector<GameObject*> hits;
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    hits.clear();
    CollectCanvas(*it, screenPoint, hits);
    // The highest canvas with a hit settles it; the canvases below are not searched.
    if (!hits.empty()) return hits.back();
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  if (it != pointers_.end()) return Raycast(it->second.position) != nullptr;
  // A pointer that is not being followed is looked up in the input state instead.
  const InputState* input = World::Current().GetSubsystem<InputState>();
  const Touch* touch = input ? input->FindTouch(pointerId) : nullptr;
  return touch && Raycast(touch->position) != nullptr;
}

void EventSystem::AddCanvas(Canvas* canvas) {
  // Removing first keeps one entry per canvas, and moves a canvas that is added again to the end
  // of the list.
  RemoveCanvas(canvas);
  canvases_.emplace_back(canvas);
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
  // Also sweeps out references whose canvas is gone.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == canvas; });
}

// The result points into the map, so it must not be kept past the pointer's release.
const PointerEventData* EventSystem::pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

GameObject* EventSystem::PressTargetAt(Vector2 screenPoint) const {
  GameObject* hit = Raycast(screenPoint);
  // Same preference as Press: a down handler anywhere up the chain wins over a nearer object that
  // handles just clicks.
  if (GameObject* down = HandlerUpChain<IPointerDownHandler>(hit)) return down;
  return HandlerUpChain<IPointerClickHandler>(hit);
}

}  // namespace engine
