#pragma once
// A paged scroll view that comes to rest on whole pages. Its object holds a
// viewport (clipped, usually with a RectMask2D) whose first child is the
// content; the pages are the content's active children, placed by the view
// one page step apart (the viewport's width, or pageSpacing) and centred.
//
// A finger drags the content (resisting past the first and last page). On
// release it snaps to the nearest page, or — after a fast flick that did not
// already pass half a page — on to the neighbouring page in the flick's
// direction. Snapping runs on real time, so it works in a paused game.
// Drags begun on buttons inside reach the view (they take the drag from the
// button, which then gets no click).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollSnap : public Behaviour,
                   public ILayoutController,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  // The first child of the first child unless set.
  Ref<RectTransform> content;
  bool horizontal = true;  // false: pages run downwards
  float pageSpacing = 0;   // canvas units; 0 uses the viewport's size
  float flickVelocity = 700;  // canvas units per second
  float snapSpeed = 12;       // how briskly it settles, per second
  int startingPage = 0;
  // The page it is heading for changed.
  UiEvent<int> onPageChanged;

  int pageCount() const { return static_cast<int>(Pages().size()); }
  // The page it rests on or is snapping to; while dragged, the nearest one.
  int CurrentPage() const;
  bool isDragging() const { return dragging_; }
  bool isSnapping() const { return snapping_; }
  void GoToPage(int page, bool animate = true);
  void NextPage() { GoToPage(CurrentPage() + 1); }
  void PreviousPage() { GoToPage(CurrentPage() - 1); }
  // A new last page made from the template.
  GameObject* AddPage(const Prefab& page);
  // Queues every page for destruction (gone at the end of the frame).
  void RemoveAllPages();
  std::vector<RectTransform*> Pages() const;

  void SetLayout() override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  RectTransform* Content() const;
  const Transform* Viewport() const;
  float PageStep() const;
  float Scroll() const;
  void Scroll(float value);
  float MaxScroll() const;
  int NearestPage() const;
  float PointerAlong(Vector2 screen) const;

  int targetPage_ = 0;
  bool dragging_ = false;
  bool snapping_ = false;
  bool movedThisFrame_ = false;
  int dragStartPage_ = 0;
  float dragStartScroll_ = 0;
  float dragStartPointer_ = 0;
  float lastScroll_ = 0;
  float velocity_ = 0;  // scroll units per second, positive towards later pages
};

}  // namespace engine
