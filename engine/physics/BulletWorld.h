#pragma once
// The Bullet side of the physics package: the dynamics world and one record
// per registered collider and rigidbody. Bullet objects carry their record's
// slot, serial and kind in their user indices; records reach components
// through Refs. Internal to engine/physics and to packages that drive Bullet
// directly (the vehicle package's Bullet-facing code); game code never sees
// it.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/QueryFilter.h"
#include "engine/physics/ShapeFactory.h"
#include "engine/physics/StaticWatch.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

class BulletWorld {
 public:
  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
  void SetGravity(const btVector3& gravity);
  uint64_t stepCount() const { return stepCount_; }

  // ---- colliders -------------------------------------------------------
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  // Shape, offset or trigger switch changed.
  void RefreshCollider(Collider& collider);
  Rigidbody* AttachedBody(const Collider& collider) const;
  void ForgetIgnores(uint64_t colliderId);

  // ---- bodies ----------------------------------------------------------
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  // Settings changed; `shape` when the mass or centre of mass did.
  void BodyChanged(Rigidbody& body, bool shape);
  // The live Bullet body for a handle; null when stale or not built yet.
  btRigidBody* BodyObject(const PhysicsHandle& handle);
  // The same without building anything: safe inside a step.
  btRigidBody* PeekBody(const PhysicsHandle& handle) const;
  // Where the body's frame sits: its centre of mass in its object's frame.
  Vector3 CenterOfMassOffset(const PhysicsHandle& handle);
  void Teleport(Rigidbody& body, const Vector3* position, const Quaternion* rotation);
  void QueueMove(Rigidbody& body, const Vector3* position, const Quaternion* rotation);

  // ---- stepping --------------------------------------------------------
  // Run each step after the bodies are synced and before Bullet integrates,
  // so what they push (a car's wheels) shows in that step's velocities.
  void AddPreStepAction(btActionInterface* action);
  void RemovePreStepAction(btActionInterface* action);
  void Step(float dt, uint64_t frame);
  // Writes interpolated poses; alpha 0 is the previous step, 1 the last.
  void Interpolate(float alpha);
  // Builds what was queued, so queries and reads see it.
  void Flush();

  // ---- queries and pairs -----------------------------------------------
  // Whether a cast may hit this (registered) collider.
  bool PassesQuery(const Collider& collider, const QueryFilter& filter) const;
  void Ignore(const Collider& a, const Collider& b, bool ignore);
  bool Ignored(const Collider& a, const Collider& b) const;

  // The collider a contact or hit on `object` (compound child `child`) is on.
  Collider* ColliderAt(const btCollisionObject* object, int child) const;
  // Whether the two Bullet objects may touch at all (the pair policy).
  bool MayTouch(const btCollisionObject* a, const btCollisionObject* b) const;
  // Solid and touchable from `self`: what a wheel may stand on.
  bool IsGroundFor(const btCollisionObject* object, const btCollisionObject* self) const;
  // The collider a contact side names, unless it has left the world since.
  Collider* Resolve(const ContactTracker::Side& side) const;
  // A point's velocity as it was before this step's contacts were solved.
  Vector3 PreStepVelocityAt(const btCollisionObject* object, const btVector3& point) const;

 private:
  struct ColliderRec;
  struct BodyRec;
  struct PairFilter;
  struct Side {
    int body = -1;
    int collider = -1;
    bool trigger = false;
    bool dynamic = false;
  };

  Side Describe(const btCollisionObject* object) const;
  bool IgnoredObjects(const btCollisionObject* a, const btCollisionObject* b) const;
  int Slot(const Collider& collider) const;
  int Slot(const Rigidbody& body) const;
  bool TeleportRequested(const BodyRec& rec) const;
  int NewColliderSlot();
  int NewBodySlot();
  int EnsureBody(Rigidbody& body);
  void Place(int colliderSlot);
  void Unplace(int colliderSlot);
  void PlaceStatic(int colliderSlot);
  void Unwatch(ColliderRec& rec);
  void MarkDirty(int bodySlot);
  void RebuildBody(int bodySlot);
  void ApplySettings(BodyRec& rec);
  void ReleaseBodyObject(BodyRec& rec);
  btTransform CurrentObjectFrame(const BodyRec& rec) const;
  void SyncStatics();
  void SyncBodies(float dt);
  void WriteBack();
  void RefreshPairsOf(const btCollisionObject* object);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  std::unique_ptr<PairFilter> pairFilter_;
  ShapeFactory shapes_;
  ContactTracker contacts_;

  std::vector<ColliderRec> colliders_;
  std::vector<int> freeColliders_;
  std::vector<StaticWatch> statics_;
  std::vector<BodyRec> bodies_;
  std::vector<int> freeBodies_;
  std::vector<int> dirtyBodies_;
  std::vector<btActionInterface*> preStep_;
  std::set<std::pair<uint64_t, uint64_t>> ignores_;  // collider instance ids, lower first
  uint32_t nextSerial_ = 0;
  uint64_t stepCount_ = 0;
  uint64_t staticsSyncedFrame_ = ~0ull;
  bool delivering_ = false;
};

}  // namespace engine
