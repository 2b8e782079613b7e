/*
 * Keeps each object's pose relative to its parent and derives the world pose from it on demand.
 * Changes mark the subtree dirty, and a later read rebuilds the cached matrix, rotation and scale,
 * parents first. World-space setters convert to local values and go through the local setters.
 * SetParent keeps the child lists and the World's root list in step, so an object is in one or the
 * other.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"

namespace engine {

void Transform::MarkSubtree() {
  dirty_ = true;
  ++poseVersion_;
  for (Transform* child : children_) {
    // A dirty child can be skipped because everything below it is dirty already: RebuildWorld
    // brings the parent up to date before it clears a child's flag.
    if (!child->dirty_) child->MarkSubtree();
  }
}

void Transform::RebuildWorld() const {
  // Scale applies first, then rotation, then translation: with position (1,0,0), scale 2 and no
  // rotation, local (1,0,0) maps to (3,0,0).
  const Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(Matrix4(1.0f), localScale_);
  if (parent_) {
    parent_->UpdateWorld();
    world_ = parent_->world_ * local;
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    // Multiplied axis by axis without regard to rotation, so under a turned, unevenly scaled
    // parent it only approximates what world_ does.
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  // An object's origin lies at localPosition_ in its parent's space, so its own matrix need not be
  // rebuilt.
  return Vector3(parent_->localToWorldMatrix() * Vector4(localPosition_, 1.0f));
}

void Transform::position(const Vector3& world) {
  localPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void Transform::rotation(const Quaternion& world) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  localRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world);
}

Vector3 Transform::lossyScale() const {
  UpdateWorld();
  return worldScale_;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  position(p);
  rotation(q);
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
  if (worldSpace) {
    position(position() + delta);
  } else {
    // Moves along the object's own axes, unscaled: turned 90 degrees about Y, a delta of (0,0,1)
    // goes along world +X.
    position(position() + rotation() * delta);
  }
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
  const Quaternion q = EulerDegrees(eulerDegrees);
  if (worldSpace) {
    // Multiplying on the left turns about world axes; on the right, as below, about the object's
    // own.
    rotation(glm::normalize(q * rotation()));
  } else {
    localRotation(glm::normalize(localRotation_ * q));
  }
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
  const Vector3 dir = worldTarget - position();
  // A target within about 1e-6 units gives no usable direction, so the rotation stays.
  if (glm::dot(dir, dir) < 1e-12f) return;
  const Vector3 forward = glm::normalize(dir);
  // Looking straight along the up vector leaves no roll to keep: take the
  // object's own up instead, so the result is a rotation and never NaN.
  Vector3 up = worldUp;
  if (glm::length(glm::cross(forward, up)) < 1e-6f) up = rotation() * Vector3(0, 0, -1);
  // An object already facing the target has its Z axis along forward, so the choice above can fail
  // as well.
  if (glm::length(glm::cross(forward, up)) < 1e-6f) up = Vector3(1, 0, 0);
  // glm's lookAt builds a view matrix looking down -Z; objects here face +Z.
  const Matrix4 view = glm::lookAt(Vector3(0), -forward, up);
  // The view matrix takes world to view space, so its inverse is the object's rotation. It aims -Z
  // at -forward, which puts +Z on forward.
  rotation(glm::normalize(glm::inverse(glm::quat_cast(view))));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

// Recursion undoes the outermost ancestor first. For a root at (1,0,0) with scale 2, world (5,0,0)
// gives (5 - 1) / 2 = 2 on x.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  // Undone step by step rather than through a 4x4 inverse, so a zero scale
  // on some axis (flattened UI) gives 0 there instead of NaN everywhere.
  const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  const Vector3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  auto safeDivide = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {safeDivide(unrotated.x, localScale_.x), safeDivide(unrotated.y, localScale_.y),
          safeDivide(unrotated.z, localScale_.z)};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  // With a cycle, root() and IsChildOf would climb parents without end.
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // Pose and activity are read before any link changes, as afterwards they would be worked out
  // against the new parent.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  const bool wasActive = gameObject()->activeInHierarchy();
  if (parent_) {
    parent_->RemoveChild(this);
  } else {
    World::Current().DetachRoot(gameObject());
  }
  parent_ = newParent;
  if (parent_) {
    parent_->children_.push_back(this);
    World::Current().MoveTree(gameObject(), parent_->gameObject()->scene());
  } else {
    World::Current().AttachRoot(gameObject());
  }
  if (worldPositionStays) {
    position(worldPos);
    rotation(worldRot);
    // A world scale of 2 under a parent of 4 becomes a local 0.5. Where the parent's scale is 0 no
    // local value can restore it, so the world value is stored undivided.
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
    localScale(Vector3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
  }
  // Marked whether or not the pose was kept: the new parent's may differ.
  MarkSubtree();
  gameObject()->ParentActivityChanged(wasActive);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Matches one path segment per level, among direct children. For "Arm/Hand", a first "Arm" without
// a "Hand" does not end the search; a second "Arm" is tried too.
Transform* Transform::Find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  const std::string_view head = nameOrPath.substr(0, slash);
  for (Transform* child : children_) {
    if (child->name() != head) continue;
    if (slash == std::string_view::npos) return child;
    if (Transform* found = child->Find(nameOrPath.substr(slash + 1))) return found;
  }
  return nullptr;
}

// An object counts as its own child here.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == other) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return World::Current().RootSiblingIndex(gameObject());
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    World::Current().SetRootSiblingIndex(gameObject(), index);
    return;
  }
  auto& list = parent_->children_;
  list.erase(std::find(list.begin(), list.end(), this));
  // The index applies to the list without this object: moving A to 2 in [A, B, C] leaves [B, C],
  // then gives [B, C, A].
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

// For an object with a parent, the clamp turns this large index into the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// SetParent takes each child out of children_, which ends the loop; working from the back means no
// remaining child shifts.
void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

void Transform::RemoveChild(Transform* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
}

}  // namespace engine
