/*
 * Keeps a body's settings in plain fields and mirrors them into the Bullet world through the
 * handle. OnEnable adds the body and OnDisable removes it; in between, Body() finds the live
 * Bullet object. Setters that Bullet must hear of store the new value first and then call Push,
 * because BodyChanged is handed the component rather than the value. Velocities have two homes:
 * the Bullet body while it is dynamic, the fields here while it is kinematic or out of the world.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// NaN and infinity become 0 rather than reaching the simulation; -2 becomes 0 as well.
float NonNegative(float value) { return std::isfinite(value) ? std::max(value, 0.0f) : 0.0f; }

}  // namespace

// Null while disabled or when no physics world exists, so callers must test the result. The
// pointer is looked up afresh on each call and is not kept here.
btRigidBody* Rigidbody::Body() const {
  if (!handle_.valid()) return nullptr;
  PhysicsWorld* physics = PhysicsWorld::Find();
  return physics ? physics->bullet().BodyObject(handle_) : nullptr;
}

// Pass true when mass or center of mass changed, false for flags and the sleep threshold. Outside
// the world this does nothing; the fields hold the settings until OnEnable.
void Rigidbody::Push(bool shape) {
  if (!handle_.valid()) return;
  if (PhysicsWorld* physics = PhysicsWorld::Find()) physics->bullet().BodyChanged(*this, shape);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().bullet().AddBody(*this); }

// Uses Find, not Get, so that shutting down after the physics world has gone does not ask for it
// again. The handle is reset last because RemoveBody is given this component while it still holds
// it.
void Rigidbody::OnDisable() {
  if (PhysicsWorld* physics = PhysicsWorld::Find()) physics->bullet().RemoveBody(*this);
  handle_.Reset();
}

// Zero, negative and non-finite masses become 1e-4, so the stored mass stays above zero; Bullet
// treats a mass of 0 as a static body.
void Rigidbody::mass(float value) {
  value = std::isfinite(value) && value > 0 ? value : 1e-4f;
  if (mass_ == value) return;
  mass_ = value;
  Push(true);
}

void Rigidbody::drag(float value) { drag_ = NonNegative(value); }
void Rigidbody::angularDrag(float value) { angularDrag_ = NonNegative(value); }

void Rigidbody::useGravity(bool value) {
  if (useGravity_ == value) return;
  useGravity_ = value;
  Push(false);
}

void Rigidbody::isKinematic(bool value) {
  if (isKinematic_ == value) return;
  if (value) {
    // Hold the velocity it had, to carry on with when dynamic again.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
  }
  // Flip the flag only after the reads above: once it is set, velocity() and angularVelocity()
  // return the stored fields instead of the body's motion.
  isKinematic_ = value;
  Push(false);
}

void Rigidbody::freezeRotation(bool value) {
  if (freezeRotation_ == value) return;
  freezeRotation_ = value;
  Push(false);
}

void Rigidbody::interpolate(bool value) { interpolate_ = value; }

void Rigidbody::sleepThreshold(float value) {
  value = NonNegative(value);
  if (sleepThreshold_ == value) return;
  sleepThreshold_ = value;
  Push(false);
}

// An explicit center is returned as stored. Otherwise the live body's center is brought into local
// space, and without a body the answer is the object's origin.
Vector3 Rigidbody::centerOfMass() const {
  if (explicitCenterOfMass_) return centerOfMass_;
  if (!Body()) return Vector3(0);
  return transform()->InverseTransformPoint(worldCenterOfMass());
}

// There is no early return for an equal value: the call also switches from the computed center to
// an explicit one.
void Rigidbody::centerOfMass(const Vector3& local) {
  explicitCenterOfMass_ = true;
  centerOfMass_ = local;
  Push(true);
}

void Rigidbody::ResetCenterOfMass() {
  explicitCenterOfMass_ = false;
  Push(true);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (btRigidBody* b = Body()) return FromBt(b->getCenterOfMassPosition());
  return transform()->TransformPoint(explicitCenterOfMass_ ? centerOfMass_ : Vector3(0));
}

Vector3 Rigidbody::velocity() const {
  if (btRigidBody* b = Body(); b && !isKinematic_) return FromBt(b->getLinearVelocity());
  return velocity_;
}

// A kinematic or absent body just stores the value. A dynamic one is also activated, since Bullet
// does not move a sleeping body even if its velocity is set.
void Rigidbody::velocity(const Vector3& value) {
  btRigidBody* b = Body();
  if (!b || isKinematic_) {
    velocity_ = value;
    return;
  }
  b->setLinearVelocity(ToBt(value));
  b->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = Body(); b && !isKinematic_) return FromBt(b->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::angularVelocity(const Vector3& value) {
  btRigidBody* b = Body();
  if (!b || isKinematic_) {
    angularVelocity_ = value;
    return;
  }
  // With rotation frozen the request is replaced by zero, so no spin gets in this way.
  b->setAngularVelocity(freezeRotation_ ? btVector3(0, 0, 0) : ToBt(value));
  b->activate(true);
}

// Linear velocity plus spin times the arm from the center of mass. Spinning at (0,2,0), a point 1
// along x from the center gains (0,0,-2).
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  btRigidBody* b = Body();
  if (!b || isKinematic_) return velocity_ + glm::cross(angularVelocity_, worldPoint - worldCenterOfMass());
  return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
}

Vector3 Rigidbody::position() const {
  btRigidBody* b = Body();
  if (!b || isKinematic_) return transform()->position();
  PhysicsWorld* physics = PhysicsWorld::Find();
  const btVector3 com = ToBt(physics->bullet().CenterOfMassOffset(handle_));
  // Bullet's transform sits at the center of mass, so step back by the offset in the body's own
  // axes. With offset (0,1,0), no rotation and Bullet's origin at (5,3,0), the object is at
  // (5,2,0). The physics pointer needs no test, as Body() returned non-null.
  return FromBt((b->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -com)).getOrigin());
}

Quaternion Rigidbody::rotation() const {
  btRigidBody* b = Body();
  if (!b || isKinematic_) return transform()->rotation();
  return FromBt(b->getWorldTransform().getRotation());
}

// Teleport gets a null rotation, as only the position is given. Without a body in the world the
// transform is written directly.
void Rigidbody::position(const Vector3& value) {
  if (PhysicsWorld* physics = PhysicsWorld::Find(); physics && handle_.valid()) {
    physics->bullet().Teleport(*this, &value, nullptr);
  } else {
    transform()->position(value);
  }
}

void Rigidbody::rotation(const Quaternion& value) {
  if (PhysicsWorld* physics = PhysicsWorld::Find(); physics && handle_.valid()) {
    physics->bullet().Teleport(*this, nullptr, &value);
  } else {
    transform()->rotation(value);
  }
}

// In the world the move is queued; outside it there is no step to wait for, so the transform
// changes at once.
void Rigidbody::MovePosition(const Vector3& target) {
  if (PhysicsWorld* physics = PhysicsWorld::Find(); physics && handle_.valid()) {
    physics->bullet().QueueMove(*this, &target, nullptr);
  } else {
    transform()->position(target);
  }
}

void Rigidbody::MoveRotation(const Quaternion& target) {
  if (PhysicsWorld* physics = PhysicsWorld::Find(); physics && handle_.valid()) {
    physics->bullet().QueueMove(*this, nullptr, &target);
  } else {
    transform()->rotation(target);
  }
}

// Bullet divides by mass, so the two modes that ignore mass multiply by it first: acceleration 3
// on mass 2 is sent as force 6. Forces gather until the step, while impulses change the velocity
// immediately.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  btRigidBody* b = Body();
  if (!b || isKinematic_) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    case ForceMode::Acceleration: b->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(f * mass_); break;
  }
  b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  btRigidBody* b = Body();
  if (!b || isKinematic_ || freezeRotation_) return;
  btVector3 t = ToBt(torque);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // Whatever the inertia: turn the wanted angular change into a torque.
    t = b->getInvInertiaTensorWorld().inverse() * t;
  }
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    b->applyTorque(t);
  } else {
    b->applyTorqueImpulse(t);
  }
  b->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  btRigidBody* b = Body();
  if (!b || isKinematic_) return;
  // Bullet wants the arm from the center of mass in world axes, not a world point. A force through
  // the center has a zero arm and adds no spin.
  const btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
  btVector3 f = ToBt(force);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    b->applyForce(f, rel);
  } else {
    b->applyImpulse(f, rel);
  }
  b->activate(true);
}

// False for kinematic bodies and for those out of the world, not just for awake ones.
bool Rigidbody::IsSleeping() const {
  btRigidBody* b = Body();
  return b && !isKinematic_ && !b->isActive();
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = Body()) b->activate(true);
}

}  // namespace engine
