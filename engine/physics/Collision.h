#pragma once
// What a collision report tells the behaviours of one side about the other.
// The data is transient: valid during the callback, not to be kept.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's rigidbody, if it has one
  GameObject* gameObject = nullptr;  // the other collider's object
  Collider* thisCollider = nullptr;
  // The other side's velocity minus this side's, at the first touch.
  Vector3 relativeVelocity{0};
  std::vector<ContactPoint> contacts;

  Transform* transform() const;
  const std::string& tag() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  // Out of range: one log line and a contact of zeros.
  const ContactPoint& GetContact(int index) const;
};

}  // namespace engine
