#pragma once
// Puts its object under physics: the colliders on the object and below it
// (down to the next Rigidbody) make up its shape. Dynamic bodies move by
// forces and contacts and write their pose to the transform after each
// fixed step; kinematic ones follow their transform (or MovePosition) and
// push dynamic bodies without being pushed. Moving the transform of a dynamic
// body teleports it. The body is in the world while its object is active.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsHandle.h"

class btRigidBody;

namespace engine {

enum class ForceMode {
  Force,           // mass * distance / time^2, spread over the step
  Acceleration,    // distance / time^2, whatever the mass
  Impulse,         // mass * distance / time, at once
  VelocityChange,  // distance / time, at once, whatever the mass
};

class Rigidbody : public Component {
 public:
  float mass() const { return mass_; }
  void mass(float value);
  // Each fixed step scales the velocity by 1 / (1 + drag * dt).
  float drag() const { return drag_; }
  void drag(float value);
  float angularDrag() const { return angularDrag_; }
  void angularDrag(float value);
  bool useGravity() const { return useGravity_; }
  void useGravity(bool value);
  bool isKinematic() const { return isKinematic_; }
  // Becoming kinematic keeps the pose and holds the velocity; becoming
  // dynamic again carries on from there with the held velocity.
  void isKinematic(bool value);
  bool freezeRotation() const { return freezeRotation_; }
  void freezeRotation(bool value);
  // Smooths the rendered pose between fixed steps (for the player's car).
  bool interpolate() const { return interpolate_; }
  void interpolate(bool value);

  // In the object's local space. Until set, it is worked out from the
  // volumes of the colliders.
  Vector3 centerOfMass() const;
  void centerOfMass(const Vector3& local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  Vector3 velocity() const;
  void velocity(const Vector3& value);
  // Radians per second about each world axis.
  Vector3 angularVelocity() const;
  void angularVelocity(const Vector3& value);
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  // The body's pose (its object's origin and rotation), and a teleport.
  Vector3 position() const;
  void position(const Vector3& value);
  Quaternion rotation() const;
  void rotation(const Quaternion& value);
  // Moves there at the next fixed step: kinematic bodies sweep and push what
  // is in the way, dynamic ones are placed.
  void MovePosition(const Vector3& target);
  void MoveRotation(const Quaternion& target);

  // Ignored by kinematic bodies. Forces last for the next fixed step.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);

  // Below this speed (m/s, and rad/s) for two seconds the body may sleep
  // until something touches it; 0 keeps it awake.
  float sleepThreshold() const { return sleepThreshold_; }
  void sleepThreshold(float value);
  bool IsSleeping() const;
  void WakeUp();

  bool inPhysicsWorld() const { return handle_.valid(); }
  const PhysicsHandle& handle() const { return handle_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class BulletWorld;
  btRigidBody* Body() const;
  void Push(bool shape);

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezeRotation_ = false;
  bool interpolate_ = false;
  float sleepThreshold_ = 0.05f;
  bool explicitCenterOfMass_ = false;
  Vector3 centerOfMass_{0};
  // Velocities while out of the world or kinematic.
  Vector3 velocity_{0};
  Vector3 angularVelocity_{0};
  PhysicsHandle handle_;
};

}  // namespace engine
