/*
 * Places the content's active children one step apart and scrolls by moving the content, so that a
 * scroll of page times step shows that page. The drag handlers set the scroll directly and track a
 * smoothed velocity; the release turns both into a target page, and Update eases the scroll
 * towards it. dragging_ and snapping_ decide who moves the content: SetLayout pins it to the
 * target page when neither is set.
 */
#include "engine/ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// How far content dragged `over` units past an end actually moves: less and
// less the further it goes, never more than a view's size.
float Rubber(float over, float view) {
  // Also keeps the division below valid. For a view of 1000, dragging 1000 past the end moves 1000
  // * (1 - 1 / 1.55), about 355 units.
  if (view <= 0) return 0;
  return (1 - 1 / (over * 0.55f / view + 1)) * view;
}

}  // namespace

void ScrollSnap::Awake() {
  if (!content && transform()->childCount() > 0 && transform()->GetChild(0)->childCount() > 0) {
    content = dynamic_cast<RectTransform*>(transform()->GetChild(0)->GetChild(0));
  }
}

void ScrollSnap::Start() { GoToPage(startingPage, false); }

RectTransform* ScrollSnap::Content() const { return content.Get(); }

const Transform* ScrollSnap::Viewport() const {
  RectTransform* c = Content();
  return c && c->parent() ? c->parent() : transform();
}

std::vector<RectTransform*> ScrollSnap::Pages() const {
  std::vector<RectTransform*> pages;
  if (RectTransform* c = Content()) {
    for (Transform* child : c->children()) {
      auto* rt = dynamic_cast<RectTransform*>(child);
      if (rt && child->gameObject()->activeSelf() && !child->gameObject()->destroyQueued()) pages.push_back(rt);
    }
  }
  return pages;
}

float ScrollSnap::PageStep() const {
  if (pageSpacing > 0) return pageSpacing;
  const float view = RectTransform::LocalRectOf(Viewport()).size()[horizontal ? 0 : 1];
  // The result is positive in each case, which NearestPage relies on when it divides by it.
  return view > 0 ? view : 1;
}

float ScrollSnap::Scroll() const {
  RectTransform* c = Content();
  if (!c) return 0;
  const Vector2 p = c->anchoredPosition();
  // Later pages lie to the right or below, so the content moves left (x falls) or up (y rises) as
  // the scroll grows.
  return horizontal ? -p.x : p.y;
}

void ScrollSnap::Scroll(float value) {
  RectTransform* c = Content();
  if (!c) return;
  Vector2 p = c->anchoredPosition();
  if (horizontal) {
    p.x = -value;
  } else {
    p.y = value;
  }
  c->anchoredPosition(p);
}

float ScrollSnap::MaxScroll() const { return static_cast<float>(std::max(0, pageCount() - 1)) * PageStep(); }

int ScrollSnap::NearestPage() const {
  const int last = std::max(0, pageCount() - 1);
  return std::clamp(static_cast<int>(std::lround(Scroll() / PageStep())), 0, last);
}

int ScrollSnap::CurrentPage() const {
  if (dragging_) return NearestPage();
  return std::clamp(targetPage_, 0, std::max(0, pageCount() - 1));
}

void ScrollSnap::GoToPage(int page, bool animate) {
  page = std::clamp(page, 0, std::max(0, pageCount() - 1));
  const bool changed = page != targetPage_;
  targetPage_ = page;
  snapping_ = animate;
  if (!animate) Scroll(static_cast<float>(page) * PageStep());
  // Invoked last, so a listener sees the new target and snap state. Asking for the page already
  // targeted raises nothing.
  if (changed) onPageChanged.Invoke(page);
}

GameObject* ScrollSnap::AddPage(const Prefab& page) {
  RectTransform* c = Content();
  if (!c || !page) return nullptr;
  GameObject* made = Instantiate(page, c);
  SetLayout();
  return made;
}

void ScrollSnap::RemoveAllPages() {
  for (RectTransform* page : Pages()) Destroy(page->gameObject());
  targetPage_ = 0;
}

void ScrollSnap::SetLayout() {
  const float step = PageStep();
  const std::vector<RectTransform*> pages = Pages();
  for (size_t i = 0; i < pages.size(); ++i) {
    RectTransform* page = pages[i];
    page->anchorMin(Vector2(0.5f));
    page->anchorMax(Vector2(0.5f));
    const float at = static_cast<float>(i) * step;
    page->anchoredPosition(horizontal ? Vector2(at, 0) : Vector2(0, -at));
  }
  // At rest, stay on the page when the view changes size or pages go.
  if (!dragging_ && !snapping_) {
    // Written directly rather than through GoToPage, so a target clamped here raises no
    // onPageChanged.
    targetPage_ = std::clamp(targetPage_, 0, std::max(0, static_cast<int>(pages.size()) - 1));
    Scroll(static_cast<float>(targetPage_) * step);
  }
}

float ScrollSnap::PointerAlong(Vector2 screen) const {
  Vector2 local(0);
  // Measured in the viewport, not in the content: the content moves with the drag and would feed
  // its own motion back into the reading.
  RectTransform::ScreenToLocalOf(Viewport(), screen, local);
  return horizontal ? -local.x : local.y;
}

void ScrollSnap::OnBeginDrag(PointerEventData& eventData) {
  if (!Content()) return;
  dragging_ = true;
  // Stops a snap still under way, so the drag starts from wherever the content is at that moment.
  snapping_ = false;
  dragStartPage_ = NearestPage();
  dragStartScroll_ = Scroll();
  dragStartPointer_ = PointerAlong(eventData.position);
  lastScroll_ = dragStartScroll_;
  velocity_ = 0;
}

void ScrollSnap::OnDrag(PointerEventData& eventData) {
  if (!dragging_) return;
  float s = dragStartScroll_ + (PointerAlong(eventData.position) - dragStartPointer_);
  const float view = PageStep();
  const float max = MaxScroll();
  if (s < 0) s = -Rubber(-s, view);
  if (s > max) s = max + Rubber(s - max, view);
  Scroll(s);
  // The floor keeps the division below finite when a frame reports no elapsed time.
  const float dt = std::max(Time::unscaledDeltaTime(), 1e-4f);
  const float instant = (s - lastScroll_) / dt;
  // Smoothing by elapsed time, not per event: at dt 0.05 the velocity moves 1 - e^-1, about 63%,
  // of the way to the new reading.
  velocity_ += (instant - velocity_) * (1 - std::exp(-dt * 20));
  lastScroll_ = s;
  movedThisFrame_ = true;
}

void ScrollSnap::OnEndDrag(PointerEventData&) {
  if (!dragging_) return;
  dragging_ = false;
  const int nearest = NearestPage();
  int page = nearest;
  // A flick counts when the nearest page is still the starting one; otherwise the drag has already
  // turned the page and the flick would add a second. From page 2 at velocity 900 with the default
  // threshold it heads for page 3. GoToPage clamps the result at either end.
  if (std::fabs(velocity_) >= flickVelocity && nearest == dragStartPage_) page = dragStartPage_ + (velocity_ > 0 ? 1 : -1);
  GoToPage(page, true);
}

void ScrollSnap::Update() {
  const float dt = Time::unscaledDeltaTime();
  if (dragging_) {
    // A finger held still slows the flick it may end with.
    if (!movedThisFrame_) velocity_ *= std::exp(-dt * 20);
    movedThisFrame_ = false;
    return;
  }
  if (!snapping_) return;
  const float target = static_cast<float>(CurrentPage()) * PageStep();
  // Keeps a share of the remaining distance that depends on time, not on frame count: with
  // snapSpeed 12 and dt 1/60 about 82% is left. The approach never quite arrives by itself, so the
  // last half unit is closed in one step.
  float s = target + (Scroll() - target) * std::exp(-snapSpeed * dt);
  if (std::fabs(s - target) < 0.5f) {
    s = target;
    snapping_ = false;
  }
  Scroll(s);
}

}  // namespace engine
