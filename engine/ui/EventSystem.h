#pragma once
// The UI's per-world service. At the input step it routes each touch (the
// mouse is one more) to the topmost raycast target under it — canvases by
// sort order, then creation order, and within a canvas later objects in the
// hierarchy over earlier ones; inactive objects, switched-off components and
// points outside a RectMask2D are passed over. It sends:
//   press    to the first object up the parent chain that handles it,
//   release  to the object that took the press, wherever the finger is,
//   click    when the release is over that same object,
//   drags    to the first object up the chain that handles drags, once the
//            finger has moved dragThreshold canvas units; the drag takes the
//            press away from a different pressed object (no click follows).
// Each finger is followed on its own. At the render step it runs the canvas
// pass, so layouts are current when they are drawn.
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/platform/Touch.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;

class EventSystem : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::EventSystem;
  EventSystem();

  float dragThreshold = 10;  // reference (canvas) units

  void OnInput() override;
  void OnRender() override;

  // The topmost raycast target at a screen point, or null.
  GameObject* Raycast(Vector2 screenPoint) const;
  // Every raycast target there, topmost first.
  std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
  // Whether the pointer (a finger id, or the mouse's) is over a raycast target.
  bool IsPointerOverGameObject(int pointerId) const;
  const PointerEventData* pointer(int pointerId) const;
  // Where a press at this point would go: the object that takes the press
  // (or the click), or null.
  GameObject* PressTargetAt(Vector2 screenPoint) const;

  // Canvases register while they are active and enabled.
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  const std::vector<Ref<Canvas>>& canvases() const { return canvases_; }

 private:
  void Process(const Touch& touch);
  void Press(PointerEventData& data);
  void Drag(PointerEventData& data);
  void Release(PointerEventData& data, bool canceled);

  std::map<int, PointerEventData> pointers_;
  std::vector<Ref<Canvas>> canvases_;
};

}  // namespace engine
