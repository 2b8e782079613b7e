#pragma once
// The shape of an object for physics. A collider on an object (or below one)
// that has a Rigidbody moves with that body; without one it is static and
// follows its transform when that moves. A trigger takes no part in contact
// and only reports what enters and leaves it. Enabled and active colliders
// are in the physics world; disabling or deactivating takes them out.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsHandle.h"

namespace engine {

class Rigidbody;

class Collider : public Behaviour {
 public:
  bool isTrigger() const { return isTrigger_; }
  void isTrigger(bool value);
  // Offset of the shape from the object's origin, in its local space.
  const Vector3& center() const { return center_; }
  void center(const Vector3& value);

  // The rigidbody this collider moves with; null for static colliders.
  Rigidbody* attachedRigidbody() const;
  bool inPhysicsWorld() const { return handle_.valid(); }
  const PhysicsHandle& handle() const { return handle_; }

 protected:
  Collider() = default;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Subclasses call this when their shape parameters change.
  void ShapeChanged();

 private:
  friend class BulletWorld;
  // The nearest rigidbody above that is active and not being destroyed.
  Rigidbody* NearestBody(const Rigidbody* leaving) const;
  bool isTrigger_ = false;
  Vector3 center_{0};
  PhysicsHandle handle_;
};

}  // namespace engine
