#pragma once
// Position, rotation and scale of a GameObject, relative to its parent, and
// the ordered list of its children (the sibling index is the order).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override = default;

  const Vector3& localPosition() const { return localPosition_; }
  void localPosition(const Vector3& p) {
    localPosition_ = p;
    Changed();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void localRotation(const Quaternion& q) {
    localRotation_ = q;
    Changed();
  }
  const Vector3& localScale() const { return localScale_; }
  void localScale(const Vector3& s) {
    localScale_ = s;
    Changed();
  }
  Vector3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
  void localEulerAngles(const Vector3& e) { localRotation(EulerDegrees(e)); }

  Vector3 position() const;
  void position(const Vector3& world);
  Quaternion rotation() const;
  void rotation(const Quaternion& world);
  Vector3 eulerAngles() const { return ToEulerDegrees(rotation()); }
  void eulerAngles(const Vector3& e) { rotation(EulerDegrees(e)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

  void Translate(const Vector3& delta, bool worldSpace = false);
  void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3(0, 1, 0));
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  const Matrix4& localToWorldMatrix() const {
    UpdateWorld();
    return world_;
  }
  Matrix4 worldToLocalMatrix() const;
  // Moves on whenever the world pose may have changed since it was last
  // read: whoever reads the pose and keeps this number knows the pose is
  // still the same while the number is.
  uint64_t poseVersion() const { return poseVersion_; }

  Transform* parent() const { return parent_; }
  // Keeps the world pose by default, as the engines do.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  void parent(Transform* p) { SetParent(p, true); }
  Transform* root();

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view nameOrPath) const;
  bool IsChildOf(const Transform* other) const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

 private:
  friend class GameObject;
  friend class World;
  void RemoveChild(Transform* child);
  // The world pose is cached: a change marks this transform and everything
  // under it, and the next read rebuilds only what was marked. A marked
  // transform's children are always marked too.
  void Changed() {
    if (!dirty_) MarkSubtree();
  }
  void MarkSubtree();
  void UpdateWorld() const {
    if (dirty_) RebuildWorld();
  }
  void RebuildWorld() const;

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_ = IdentityRotation();
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Matrix4 world_{1.0f};
  mutable Quaternion worldRotation_ = IdentityRotation();
  mutable Vector3 worldScale_{1, 1, 1};
  mutable bool dirty_ = true;
  uint64_t poseVersion_ = 0;
};

}  // namespace engine
