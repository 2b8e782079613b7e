/*
 * Ties a collider's enabled life to its record in the Bullet world: enabling adds it, disabling
 * removes it and clears the handle, and destruction drops its ignored pairs. Setters go through
 * ShapeChanged, which does nothing while the handle is invalid.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::isTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  ShapeChanged();
}

void Collider::center(const Vector3& value) {
  if (center_ == value) return;
  center_ = value;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  // A registered collider asks the physics world for its body; an unregistered one searches its
  // own object and then its parents.
  if (handle_.valid()) {
    PhysicsWorld* physics = PhysicsWorld::Find();
    return physics ? physics->bullet().AttachedBody(*this) : nullptr;
  }
  return NearestBody(nullptr);
}

Rigidbody* Collider::NearestBody(const Rigidbody* leaving) const {
  for (const Transform* t = transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
    // Skipping the leaving body lets a caller find which body would take over once that one is
    // gone.
    if (rb && rb != leaving && !rb->destroyed() && rb->gameObject()->activeInHierarchy()) return rb;
  }
  return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Get().bullet().AddCollider(*this); }

void Collider::OnDisable() {
  if (PhysicsWorld* physics = PhysicsWorld::Find()) physics->bullet().RemoveCollider(*this);
  // Cleared even when no physics world is found, so later setter calls stop at the check in
  // ShapeChanged.
  handle_.Reset();
}

void Collider::OnDestroy() {
  if (PhysicsWorld* physics = PhysicsWorld::Find()) physics->bullet().ForgetIgnores(GetInstanceID());
}

void Collider::ShapeChanged() {
  if (!handle_.valid()) return;
  if (PhysicsWorld* physics = PhysicsWorld::Find()) physics->bullet().RefreshCollider(*this);
}

}  // namespace engine
