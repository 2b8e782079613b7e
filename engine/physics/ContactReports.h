#pragma once
// The two passes after each step: Collect reads the pairs in touch from
// Bullet's contact manifolds into the tracker (triggers by real overlap,
// solids within contact distance, with the impact's points and relative
// velocity), and Deliver hands the resulting events out, dropping any whose
// collider an earlier report removed, switched off or doomed. Internal.
#include "engine/physics/ContactTracker.h"

namespace engine {

class BulletWorld;

class ContactReports {
 public:
  static void Collect(BulletWorld& world, ContactTracker& tracker);
  static void Deliver(BulletWorld& world, ContactTracker& tracker);
};

}  // namespace engine
