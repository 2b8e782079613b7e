/*
 * Keeps the anchored position and the plain local position in agreement, and maps between an
 * element's own space and the screen. Sync reconciles the two against the parent's rectangle: a
 * local position changed from outside wins, otherwise the element follows its anchors. Screen
 * queries go through Chain, which walks from the root down and syncs each rect transform on the
 * way, so even const queries may move elements. Rectangles are expressed in the element's own
 * space, with the pivot at the origin.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return a + (b - a) * t; }

}  // namespace

// ---- properties -------------------------------------------------------------

void RectTransform::anchorMin(Vector2 value) {
  const Rect parent = ParentRectOf(this);
  // The first Sync takes in any plain move while the old anchors still apply; the second moves the
  // element so its anchored position holds under the new ones. In a centred parent 200 wide, with
  // pivot 0.5 and both x anchors at 0.5, setting the minimum to 0 shifts the reference from 0 to
  // -50.
  Sync(parent);
  anchorMin_ = value;
  Sync(parent);
}

void RectTransform::anchorMax(Vector2 value) {
  const Rect parent = ParentRectOf(this);
  Sync(parent);
  anchorMax_ = value;
  Sync(parent);
}

void RectTransform::pivot(Vector2 value) {
  const Rect parent = ParentRectOf(this);
  // The same two steps as for the anchors, because the pivot also picks the reference point
  // between them. Where the anchors coincide the reference stays put, and the rectangle shifts
  // around the pivot instead.
  Sync(parent);
  pivot_ = value;
  Sync(parent);
}

Vector2 RectTransform::anchoredPosition() const {
  Sync(ParentRectOf(this));
  return anchored_;
}

void RectTransform::anchoredPosition(Vector2 value) { SetAnchoredFor(ParentRectOf(this), value); }

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

void RectTransform::offsetMin(Vector2 value) {
  // Moves the minimum corner and keeps the maximum one fixed. With size 100, pivot 0.5 and
  // anchored 0, going from -50 to -30 gives size 80 and anchored 10, so the maximum stays at 50.
  const Vector2 offset = value - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition(anchoredPosition() + offset * (Vector2(1) - pivot_));
}

Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1) - pivot_); }

void RectTransform::offsetMax(Vector2 value) {
  // The mirror case: weighting the shift by the pivot keeps the minimum corner fixed.
  const Vector2 offset = value - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition(anchoredPosition() + offset * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const Rect parent = ParentRectOf(this);
  // The part of the size the anchors already supply: stretched over a parent 300 wide, a wanted
  // 200 needs a sizeDelta of -100.
  const float span = (anchorMax_[i] - anchorMin_[i]) * parent.size()[i];
  sizeDelta_[i] = size - span;
}

Rect RectTransform::CanvasRect() const {
  const Rect r = ScreenRect();
  const Canvas* canvas = Canvas::Of(this);
  // Dividing by the scale turns screen pixels into canvas units; without a canvas the pixels are
  // returned as they are.
  const float s = canvas ? canvas->scaleFactor() : 1.0f;
  return {r.x / s, r.y / s, r.width / s, r.height / s};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const { return ContainsScreenPointOf(this, screen); }

bool RectTransform::ContainsScreenPointOf(const Transform* t, Vector2 screen) {
  Vector2 local;
  Rect r;
  return ScreenToLocalOf(t, screen, local, &r) && r.Contains(local);
}

// ---- geometry -----------------------------------------------------------------

Rect RectTransform::RectFor(const Rect& parentRect) const {
  // The parent's position plays no part, just its size: 400 wide with anchors 0.25 to 0.75 and
  // sizeDelta 20 gives 220, and a centred pivot puts the minimum at -110.
  const Vector2 size = parentRect.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  const Vector2 min = -pivot_ * size;
  return {min.x, min.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
  return parentRect.min() + parentRect.size() * Lerp(anchorMin_, anchorMax_, pivot_);
}

void RectTransform::Sync(const Rect& parentRect) const {
  const Vector3 local = localPosition();
  // Without a parent there is nothing to anchor to, so anchored and local position are the same.
  if (!parent()) {
    anchored_ = Vector2(local);
    lastLocal_ = local;
    synced_ = true;
    return;
  }
  const Vector2 ref = AnchorReference(parentRect);
  // A mismatch with the last position seen here means an outside write, which is turned into a new
  // anchored position rather than undone.
  if (!synced_ || local != lastLocal_) {
    anchored_ = Vector2(local) - ref;  // someone moved it as a plain transform
  } else {
    const Vector3 wanted(ref + anchored_, local.z);
    // The reference moved, for example because the parent was resized, so the element follows it;
    // z is left alone.
    if (wanted != local) const_cast<RectTransform*>(this)->localPosition(wanted);
  }
  lastLocal_ = localPosition();
  synced_ = true;
}

void RectTransform::SetAnchoredFor(const Rect& parentRect, Vector2 value) {
  anchored_ = value;
  // Does not sync first, so an outside move in x and y is overwritten while z survives.
  const Vector2 ref = parent() ? AnchorReference(parentRect) : Vector2(0);
  localPosition(Vector3(ref + value, localPosition().z));
  lastLocal_ = localPosition();
  synced_ = true;
}

Rect RectTransform::RootRect(const Transform* root) {
  Vector2 size;
  if (const Canvas* canvas = root->gameObject()->GetComponent<Canvas>()) {
    size = canvas->size();
  } else if (const auto* rt = dynamic_cast<const RectTransform*>(root)) {
    // Against an empty parent rectangle the anchors add nothing, and sizeDelta alone gives the
    // size.
    return rt->RectFor(Rect());
  } else {
    size = Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  }
  return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

Rect RectTransform::ParentRectOf(const Transform* t) {
  return t->parent() ? LocalRectOf(t->parent()) : Rect();
}

// Reads sizes up to the root without syncing anything, which works because RectFor needs no
// positions. A plain transform passes its parent's rectangle through.
Rect RectTransform::LocalRectOf(const Transform* t) {
  if (!t->parent()) return RootRect(t);
  const Rect parentRect = LocalRectOf(t->parent());
  if (const auto* rt = dynamic_cast<const RectTransform*>(t)) return rt->RectFor(parentRect);
  return parentRect;
}

Rect RectTransform::UpdateFromParent(Transform* t, const Rect& parentRect) {
  if (auto* rt = dynamic_cast<RectTransform*>(t)) {
    rt->Sync(parentRect);
    return rt->RectFor(parentRect);
  }
  return parentRect;
}

Matrix4 RectTransform::LocalMatrix(const Transform* t) {
  return glm::translate(Matrix4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
         glm::scale(Matrix4(1.0f), t->localScale());
}

Matrix4 RectTransform::RootMatrix(const Transform* root) {
  // A root canvas sits on the screen as the screen is now, whatever its
  // transform held at the last canvas pass.
  if (const Canvas* canvas = root->gameObject()->GetComponent<Canvas>()) {
    const float s = canvas->scaleFactor();
    return glm::translate(Matrix4(1.0f), Vector3(static_cast<float>(Screen::width()) * 0.5f,
                                                 static_cast<float>(Screen::height()) * 0.5f, 0)) *
           glm::scale(Matrix4(1.0f), Vector3(s, s, s));
  }
  return LocalMatrix(root);
}

void RectTransform::Place(const Rect& parentRect, Vector2 anchor, Vector2 size, Vector2 anchored) {
  Sync(parentRect);  // keeps a z the element was given
  // With both anchors at one point the parent adds no size, so sizeDelta is the child's full size.
  anchorMin_ = anchorMax_ = anchor;
  sizeDelta_ = size;
  SetAnchoredFor(parentRect, anchored);
}

Matrix4 RectTransform::Chain(const Transform* t, Rect* rect) {
  if (!t->parent()) {
    if (rect) *rect = RootRect(t);
    return RootMatrix(t);
  }
  // Root first, bringing every rect transform on the way up to date.
  Rect parentRect;
  const Matrix4 parentMatrix = Chain(t->parent(), &parentRect);
  // Must come before LocalMatrix below, since syncing may change the local position that the
  // matrix is built from.
  const Rect own = UpdateFromParent(const_cast<Transform*>(t), parentRect);
  if (rect) *rect = own;
  return parentMatrix * LocalMatrix(t);
}

Matrix4 RectTransform::LocalToScreenOf(const Transform* t) { return Chain(t, nullptr); }

Rect RectTransform::ScreenRectOf(const Transform* t) {
  Rect r;
  const Matrix4 m = Chain(t, &r);
  Vector2 lo(1e30f), hi(-1e30f);
  // All four corners are needed because rotation can make any of them the extreme: a square of
  // side 100 turned by 45 degrees has a box about 141 wide.
  for (const Vector2 c : {r.min(), Vector2(r.xMin(), r.yMax()), r.max(), Vector2(r.xMax(), r.yMin())}) {
    const Vector2 p(m * Vector4(c, 0, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::MinMax(lo, hi);
}

Vector2 RectTransform::ScreenCenterOf(const Transform* t) {
  Rect r;
  const Matrix4 m = Chain(t, &r);
  return Vector2(m * Vector4(r.center(), 0, 1));
}

bool RectTransform::ScreenToLocalOf(const Transform* t, Vector2 screen, Vector2& local) {
  return ScreenToLocalOf(t, screen, local, nullptr);
}

bool RectTransform::ScreenToLocalOf(const Transform* t, Vector2 screen, Vector2& local, Rect* rect) {
  return MapToLocal(Chain(t, rect), screen, local);
}

bool RectTransform::MapToLocal(const Matrix4& m, Vector2 screen, Vector2& local) {
  // Only the screen plane matters: invert the 2D part, so a zero z scale
  // (a flattened element) does not spoil it.
  const Vector2 ax(m[0]), ay(m[1]), origin(m[3]);
  // Solves the 2x2 system by its determinant. With scale 2 and origin (960, 540), screen point
  // (1000, 500) gives the difference (40, -40), determinant 4 and local (20, -20).
  const float det = ax.x * ay.y - ay.x * ax.y;
  // An element flattened in x or y has no inverse; the caller gets false and `local` stays
  // untouched.
  if (std::fabs(det) < 1e-12f) return false;
  const Vector2 d = screen - origin;
  local = Vector2((d.x * ay.y - ay.x * d.y) / det, (ax.x * d.y - d.x * ax.y) / det);
  return true;
}

}  // namespace engine
