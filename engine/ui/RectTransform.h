#pragma once
// The transform of a UI element: a rectangle placed relative to its parent's
// rectangle by anchors (fractions of the parent, min and max), a pivot
// (fraction of its own rectangle), the pivot's offset from the anchors
// (anchoredPosition) and the size beyond the anchors' span (sizeDelta).
//
// The anchored position is kept, so an element follows its anchors when the
// parent's rectangle changes. A write to the plain local position (code that
// sees only a Transform) is honoured too: the anchored position is derived
// from it the next time the rectangle is read.
//
// Under a canvas, world space is screen pixels (origin bottom-left), so
// position() of an element is where it is on the screen. A plain Transform
// under a canvas covers its parent's rectangle.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vector2 anchorMin() const { return anchorMin_; }
  void anchorMin(Vector2 value);
  Vector2 anchorMax() const { return anchorMax_; }
  void anchorMax(Vector2 value);
  Vector2 pivot() const { return pivot_; }
  void pivot(Vector2 value);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void sizeDelta(Vector2 value) { sizeDelta_ = value; }
  Vector2 anchoredPosition() const;
  void anchoredPosition(Vector2 value);
  // Corners' offsets from their anchors (lower-left and upper-right).
  Vector2 offsetMin() const;
  void offsetMin(Vector2 value);
  Vector2 offsetMax() const;
  void offsetMax(Vector2 value);
  // Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // In its own units with the pivot at (0, 0).
  Rect rect() const { return LocalRectOf(this); }
  // Bounds in screen pixels, origin bottom-left.
  Rect ScreenRect() const { return ScreenRectOf(this); }
  // Bounds in units of its canvas, origin at the canvas's bottom-left.
  Rect CanvasRect() const;
  Vector2 ScreenCenter() const { return ScreenCenterOf(this); }
  bool ScreenPointToLocal(Vector2 screen, Vector2& local) const { return ScreenToLocalOf(this, screen, local); }
  bool ContainsScreenPoint(Vector2 screen) const;

  // The same for any transform under a canvas.
  static Rect LocalRectOf(const Transform* t);
  // Maps local units (x, y) to screen pixels; the z row is unused.
  static Matrix4 LocalToScreenOf(const Transform* t);
  static Rect ScreenRectOf(const Transform* t);
  static Vector2 ScreenCenterOf(const Transform* t);
  // False when the element is flattened to nothing (a zero scale).
  static bool ScreenToLocalOf(const Transform* t, Vector2 screen, Vector2& local);
  static bool ContainsScreenPointOf(const Transform* t, Vector2 screen);
  // The canvas pass: brings `t` up to date with its parent's rectangle and
  // returns its own.
  static Rect UpdateFromParent(Transform* t, const Rect& parentRect);
  // For passes that walk down the tree carrying the parent's rectangle and
  // matrix, so each element costs the same whatever its depth.
  Rect RectIn(const Rect& parentRect) const { return RectFor(parentRect); }
  static Rect RootRect(const Transform* root);
  static Matrix4 RootMatrix(const Transform* root);
  static Matrix4 LocalMatrix(const Transform* t);
  static bool MapToLocal(const Matrix4& localToScreen, Vector2 screen, Vector2& local);
  // Anchors both corners at `anchor` and sets size and anchored position in
  // one go (layout groups), for a parent of the given rectangle.
  void Place(const Rect& parentRect, Vector2 anchor, Vector2 size, Vector2 anchored);

 private:
  // The local-to-screen matrix, and the local rectangle on the way.
  static Matrix4 Chain(const Transform* t, Rect* rect);
  static bool ScreenToLocalOf(const Transform* t, Vector2 screen, Vector2& local, Rect* rect);
  static Rect ParentRectOf(const Transform* t);
  Rect RectFor(const Rect& parentRect) const;
  Vector2 AnchorReference(const Rect& parentRect) const;
  void Sync(const Rect& parentRect) const;
  void SetAnchoredFor(const Rect& parentRect, Vector2 value);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  // The anchored position, and the local position it was last applied as.
  mutable Vector2 anchored_{0, 0};
  mutable Vector3 lastLocal_{0, 0, 0};
  mutable bool synced_ = false;
};

}  // namespace engine
