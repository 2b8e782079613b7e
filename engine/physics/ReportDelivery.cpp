/*
 * Hands one tracked event to the receivers of one collider. Contact first builds a report seen
 * from that side, Trigger passes the other collider directly, and both go through ForEachReceiver,
 * which covers the collider's object and its rigidbody's object. Live and Doomed tell whether a
 * collider can still take part, and are checked again as callbacks run.
 */
#include "engine/physics/ReportDelivery.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionReceiver.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

bool ReportDelivery::Doomed(const GameObject* object) {
  // Parents count too, because destroying an object takes its children with it; a child of a
  // queued object is doomed without being queued itself.
  for (const Transform* t = object->transform(); t; t = t->parent()) {
    if (t->gameObject()->destroyQueued()) return true;
  }
  return false;
}

bool ReportDelivery::Live(const Collider& collider) {
  return !collider.destroyed() && collider.isActiveAndEnabled() && !Doomed(collider.gameObject());
}

template <typename Fn>
void ReportDelivery::ForEachReceiver(Collider& self, Fn&& fn) {
  GameObject* own = self.gameObject();
  Rigidbody* body = self.attachedRigidbody();
  GameObject* bodyObject = body ? body->gameObject() : nullptr;
  // The collider's own object comes first. When the body sits on that same object the second entry
  // is null, so its receivers are not told twice.
  for (GameObject* go : {own, bodyObject == own ? nullptr : bodyObject}) {
    if (!go) continue;
    // By index: a receiver may add components while we walk.
    for (size_t i = 0; i < go->components().size(); ++i) {
      Component* c = go->components()[i].get();
      // CollisionReceiver is not a base of Component, so only a dynamic cast across the object can
      // find it.
      auto* receiver = dynamic_cast<CollisionReceiver*>(c);
      if (!receiver || c->destroyed()) continue;
      if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
      // Tested on every turn since an earlier receiver may have switched off or doomed the object;
      // that rules out all its remaining components, hence break and not continue.
      if (!go->activeInHierarchy() || Doomed(go)) break;
      fn(*receiver);
    }
  }
}

void ReportDelivery::Trigger(ContactTracker::Kind kind, Collider& self, Collider& other) {
  ForEachReceiver(self, [&](CollisionReceiver& r) {
    if (kind == ContactTracker::Kind::TriggerEnter) {
      r.OnTriggerEnter(other);
    } else {
      r.OnTriggerExit(other);
    }
  });
}

void ReportDelivery::Contact(ContactTracker::Kind kind, Collider& self, Collider& other,
                             const ContactTracker::Event& event, bool flip) {
  Collision collision;
  collision.collider = &other;
  collision.rigidbody = other.attachedRigidbody();
  collision.gameObject = other.gameObject();
  collision.thisCollider = &self;
  // The event holds b's velocity minus a's, which is already other minus self for a. For b the
  // sign turns: (0, 0, -5) becomes (0, 0, 5).
  collision.relativeVelocity = flip ? -event.relativeVelocity : event.relativeVelocity;
  // Exit events carry no points, so their reports have an empty contact list and zero relative
  // velocity.
  collision.contacts.reserve(event.points.size());
  for (const ContactTracker::Point& p : event.points) {
    ContactPoint& cp = collision.contacts.emplace_back();
    cp.point = p.point;
    // The stored normal runs from b towards a, so it is negated for b to keep pointing from the
    // other collider towards the receiving one. Point and separation are the same for both sides.
    cp.normal = flip ? -p.normalOnB : p.normalOnB;
    cp.separation = p.distance;
    cp.thisCollider = &self;
    cp.otherCollider = &other;
  }
  ForEachReceiver(self, [&](CollisionReceiver& r) {
    if (kind == ContactTracker::Kind::CollisionEnter) {
      r.OnCollisionEnter(collision);
    } else {
      r.OnCollisionExit(collision);
    }
  });
}

}  // namespace engine
