#pragma once
// Hands one trigger or collision report to the CollisionReceiver behaviours
// of one side: those on the collider's object and, when the collider moves
// with a rigidbody on another object, those on that object. Receivers that
// are inactive, disabled or being destroyed are skipped. Internal.
#include "engine/physics/Collision.h"
#include "engine/physics/ContactTracker.h"

namespace engine {

class Collider;
class GameObject;

class ReportDelivery {
 public:
  // Active, enabled and not on an object that is being destroyed.
  static bool Live(const Collider& collider);
  static void Trigger(ContactTracker::Kind kind, Collider& self, Collider& other);
  // `flip` when `self` is side b of the event.
  static void Contact(ContactTracker::Kind kind, Collider& self, Collider& other,
                      const ContactTracker::Event& event, bool flip);

 private:
  template <typename Fn>
  static void ForEachReceiver(Collider& self, Fn&& fn);
  static bool Doomed(const GameObject* object);
};

}  // namespace engine
