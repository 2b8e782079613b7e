/*
 * Turns Bullet's contact manifolds into tracked pairs, then hands the tracker's events to both
 * sides. Collect brackets its Touch calls with BeginStep and EndStep, so a pair it does not touch
 * in between ends as an exit. Deliver takes the event list and looks up both colliders again
 * around each callback, since receivers can change the world.
 */
#include "engine/physics/ContactReports.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ReportDelivery.h"

namespace engine {

void ContactReports::Collect(BulletWorld& world, ContactTracker& tracker) {
  tracker.BeginStep();
  btDispatcher& dispatcher = *world.dynamics().getDispatcher();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    // Bullet can keep a manifold for a pair that is close but has no contact points.
    if (count == 0) continue;
    const btCollisionObject* oa = m->getBody0();
    const btCollisionObject* ob = m->getBody1();
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      // Looked up per point, because the child index can name a different collider of a compound;
      // one manifold may therefore feed several pairs.
      const Collider* ca = world.ColliderAt(oa, p.m_index0);
      const Collider* cb = world.ColliderAt(ob, p.m_index1);
      if (!ca || !cb) continue;
      const bool trigger = ca->isTrigger() || cb->isTrigger();
      // Triggers count real overlap, not the few millimetres of contact slack.
      if (trigger && p.getDistance() >= 0) continue;
      const PhysicsHandle& ha = ca->handle();
      const PhysicsHandle& hb = cb->handle();
      ContactTracker::Event* e = tracker.Touch({ha.slot, ha.serial}, {hb.slot, hb.serial}, trigger);
      // Touch returns null for a pair already in touch before this step, so points are gathered
      // only in the step where contact begins.
      if (!e || trigger) continue;
      // Only the first point sets the velocity, as b minus a: with b at rest and a moving at 5
      // along X, it is -5 along X. Speeds from before the solver are used because solving the
      // contact changes them.
      if (e->points.empty()) {
        e->relativeVelocity = world.PreStepVelocityAt(ob, p.getPositionWorldOnB()) -
                              world.PreStepVelocityAt(oa, p.getPositionWorldOnA());
      }
      e->points.push_back({FromBt(p.getPositionWorldOnB()), FromBt(p.m_normalWorldOnB), p.getDistance()});
    }
  }
  tracker.EndStep();
}

void ContactReports::Deliver(BulletWorld& world, ContactTracker& tracker) {
  using Kind = ContactTracker::Kind;
  for (const ContactTracker::Event& e : tracker.TakeEvents()) {
    // Earlier reports may have removed, deactivated or doomed either side.
    Collider* a = world.Resolve(e.a);
    Collider* b = world.Resolve(e.b);
    if (!a || !b || !ReportDelivery::Live(*a) || !ReportDelivery::Live(*b)) continue;
    const bool trigger = e.kind == Kind::TriggerEnter || e.kind == Kind::TriggerExit;
    if (trigger) {
      ReportDelivery::Trigger(e.kind, *a, *b);
    } else {
      // Events are stored from a's point of view, so this side gets them unflipped and the second
      // call below passes true.
      ReportDelivery::Contact(e.kind, *a, *b, e, false);
    }
    // The first side's receivers may have removed either collider.
    if (world.Resolve(e.a) != a || world.Resolve(e.b) != b || !ReportDelivery::Live(*a) || !ReportDelivery::Live(*b)) {
      continue;
    }
    if (trigger) {
      ReportDelivery::Trigger(e.kind, *b, *a);
    } else {
      ReportDelivery::Contact(e.kind, *b, *a, e, true);
    }
  }
}

}  // namespace engine
