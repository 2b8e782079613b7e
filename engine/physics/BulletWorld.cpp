/*
 * Mirrors the engine's colliders and rigidbodies in a Bullet dynamics world and carries poses both
 * ways. Colliders under a rigidbody become children of its compound, or objects of their own if
 * they are triggers; the others become statics watched for moves. Changes mark a body dirty, and
 * it is rebuilt at the next flush, step or request for its Bullet object. A step pushes transforms
 * in, runs Bullet once, writes simulated poses back, then collects and delivers contacts. Records
 * live in reusable slots checked by serial, and Bullet objects carry slot and kind in their user
 * indices.
 */
#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactReports.h"
#include "engine/physics/ReportDelivery.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Bullet's user indices start at -1, so an untagged object matches neither kind.
constexpr int kKindCollider = 1;
constexpr int kKindBody = 2;
constexpr float kFriction = 0.6f;

void Tag(btCollisionObject& object, int kind, int slot, uint32_t serial) {
  object.setUserIndex(slot);
  object.setUserIndex2(static_cast<int>(serial));
  object.setUserIndex3(kind);
}

btTransform ObjectFrame(const Transform& t) { return ToBt(t.position(), t.rotation()); }

// The centre is scaled, then rotated: centre (0, 1, 0) at scale 2 sits 2 units along the object's
// own up axis.
btTransform ColliderFrame(const Collider& c) {
  const Transform& t = *c.transform();
  const Quaternion rotation = t.rotation();
  return ToBt(t.position() + rotation * (c.center() * t.lossyScale()), rotation);
}

// Ordered, so ignoring (7, 3) and (3, 7) is the same entry.
std::pair<uint64_t, uint64_t> IgnoreKey(uint64_t a, uint64_t b) { return a < b ? std::pair(a, b) : std::pair(b, a); }

// Bullet places a body at its centre of mass, so object * Shift(com) is the body's pose and body *
// Shift(-com) the object's.
btTransform Shift(const btVector3& by) { return btTransform(btQuaternion::getIdentity(), by); }

}  // namespace

// One collider's place in the world. A placed static has an object and a watch, a body's trigger
// has an object and a body, and a body's solid has just a body and a child index in its compound.
struct BulletWorld::ColliderRec {
  Ref<Collider> ref;
  uint32_t serial = 0;  // 0 marks a free slot
  uint64_t instanceId = 0;
  bool trigger = false;
  int body = -1;   // the body it moves with
  int child = -1;  // its index in that body's compound
  // Owns the shape that object or the body's compound points at, so it must outlive both uses.
  ShapeFactory::Built built;
  Vector3 builtScale{0};
  std::unique_ptr<btCollisionObject> object;  // statics and triggers
  btTransform local = btTransform::getIdentity();  // in the body's frame
  int watch = -1;  // index in statics_ while a placed static
};

// One rigidbody's Bullet side. The poses previous and current are the object's, not the centre of
// mass's, so they stay valid when com changes.
struct BulletWorld::BodyRec {
  Ref<Rigidbody> ref;
  uint32_t serial = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ShapeFactory::Built> retired;  // shapes the old compound may still use
  std::vector<int> solids;
  std::vector<int> triggers;
  // Compound child index to collider slot; -1 where the collider has left before the rebuild.
  std::vector<int> childToCollider;
  btVector3 com{0, 0, 0};  // centre of mass in the object's frame
  btVector3 inertia{1, 1, 1};
  Vector3 scale{1};
  bool dirty = false;
  bool inWorld = false;
  // Whether writtenPosition and writtenRotation hold the local pose the world last gave the
  // transform; a difference from them counts as a teleport.
  bool written = false;
  Vector3 writtenPosition{0};
  Quaternion writtenRotation = IdentityRotation();
  btTransform previous = btTransform::getIdentity();
  btTransform current = btTransform::getIdentity();
  bool movePosition = false;
  bool moveRotation = false;
  Vector3 targetPosition{0};
  Quaternion targetRotation = IdentityRotation();
  btVector3 preVelocity{0, 0, 0};
  btVector3 preAngularVelocity{0, 0, 0};
};

// Bullet asks this in place of its own group and mask test, so MayTouch decides which pairs form.
struct BulletWorld::PairFilter : btOverlapFilterCallback {
  explicit PairFilter(const BulletWorld& w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return world.MayTouch(static_cast<const btCollisionObject*>(p0->m_clientObject),
                          static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
  const BulletWorld& world;
};

// Members are built in the order the class declares them, so the config, dispatcher, broadphase
// and solver must be declared ahead of dynamics_, which takes raw pointers to them.
BulletWorld::BulletWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get())),
      pairFilter_(std::make_unique<PairFilter>(*this)) {
  dynamics_->setGravity(btVector3(0, -9.81f, 0));
  dynamics_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
  // Only moving things get their bounds recomputed; statics are updated when
  // their transform moves.
  dynamics_->setForceUpdateAllAabbs(false);
}

// Objects leave the world before their records free them, and dynamics_ goes before the solver,
// broadphase, dispatcher and config it points at.
BulletWorld::~BulletWorld() {
  for (BodyRec& b : bodies_) {
    if (b.body && b.inWorld) dynamics_->removeRigidBody(b.body.get());
  }
  for (ColliderRec& c : colliders_) {
    if (c.object && c.object->getBroadphaseHandle()) dynamics_->removeCollisionObject(c.object.get());
  }
  // Whatever is still in the world; backwards, because removal shortens the array.
  for (int i = dynamics_->getNumCollisionObjects() - 1; i >= 0; --i) {
    dynamics_->removeCollisionObject(dynamics_->getCollisionObjectArray()[i]);
  }
  bodies_.clear();
  colliders_.clear();
  dynamics_.reset();
  pairFilter_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  config_.reset();
}

void BulletWorld::SetGravity(const btVector3& gravity) {
  dynamics_->setGravity(gravity);
  // Bullet updates only the bodies that are awake.
  for (BodyRec& rec : bodies_) {
    const Rigidbody* rb = rec.ref.Get();
    if (rec.body && rb && rb->useGravity_ && !rb->isKinematic_) rec.body->setGravity(gravity);
  }
}

// ---- records -------------------------------------------------------------

int BulletWorld::Slot(const Collider& collider) const {
  const PhysicsHandle& h = collider.handle();
  if (h.slot < 0 || h.slot >= static_cast<int>(colliders_.size())) return -1;
  // The serial tells a reused slot from the one the handle was given: {4, 9} fails once slot 4
  // holds serial 12.
  return colliders_[static_cast<size_t>(h.slot)].serial == h.serial ? h.slot : -1;
}

int BulletWorld::Slot(const Rigidbody& body) const {
  const PhysicsHandle& h = body.handle();
  if (h.slot < 0 || h.slot >= static_cast<int>(bodies_.size())) return -1;
  return bodies_[static_cast<size_t>(h.slot)].serial == h.serial ? h.slot : -1;
}

Collider* BulletWorld::Resolve(const ContactTracker::Side& side) const {
  if (side.slot < 0 || side.slot >= static_cast<int>(colliders_.size())) return nullptr;
  const ColliderRec& rec = colliders_[static_cast<size_t>(side.slot)];
  return rec.serial == side.serial ? rec.ref.Get() : nullptr;
}

// Freed slots are reused and records are not erased from the middle, since handles, user indices
// and the bodies' lists all hold slot numbers.
int BulletWorld::NewColliderSlot() {
  if (!freeColliders_.empty()) {
    const int slot = freeColliders_.back();
    freeColliders_.pop_back();
    return slot;
  }
  colliders_.emplace_back();
  return static_cast<int>(colliders_.size()) - 1;
}

int BulletWorld::NewBodySlot() {
  if (!freeBodies_.empty()) {
    const int slot = freeBodies_.back();
    freeBodies_.pop_back();
    return slot;
  }
  bodies_.emplace_back();
  return static_cast<int>(bodies_.size()) - 1;
}

// ---- colliders -----------------------------------------------------------

void BulletWorld::AddCollider(Collider& collider) {
  if (Slot(collider) >= 0) return;
  const int slot = NewColliderSlot();
  ColliderRec& rec = colliders_[static_cast<size_t>(slot)];
  rec = ColliderRec{};
  rec.ref = Ref<Collider>(&collider);
  rec.serial = ++nextSerial_;
  rec.instanceId = collider.GetInstanceID();
  rec.trigger = collider.isTrigger();
  collider.handle_ = {slot, rec.serial};
  Place(slot);
}

void BulletWorld::RemoveCollider(Collider& collider) {
  const int slot = Slot(collider);
  collider.handle_.Reset();
  if (slot < 0) return;
  Unplace(slot);
  ColliderRec& rec = colliders_[static_cast<size_t>(slot)];
  // Needs the serial, so it comes before the record is wiped.
  contacts_.Forget(rec.serial);
  rec = ColliderRec{};
  freeColliders_.push_back(slot);
}

void BulletWorld::RefreshCollider(Collider& collider) {
  const int slot = Slot(collider);
  if (slot < 0) return;
  ColliderRec& rec = colliders_[static_cast<size_t>(slot)];
  Unplace(slot);
  if (rec.trigger != collider.isTrigger()) {
    // A pair that changes kind starts over rather than reporting the wrong exit.
    contacts_.Forget(rec.serial);
    rec.trigger = collider.isTrigger();
  }
  // Dropped after Unplace, which has freed the object using the shape or handed a body's solid
  // shape to retired.
  rec.built = {};
  Place(slot);
}

Rigidbody* BulletWorld::AttachedBody(const Collider& collider) const {
  const int slot = Slot(collider);
  if (slot < 0) return nullptr;
  const int body = colliders_[static_cast<size_t>(slot)].body;
  return body < 0 ? nullptr : bodies_[static_cast<size_t>(body)].ref.Get();
}

void BulletWorld::Place(int slot) {
  ColliderRec& rec = colliders_[static_cast<size_t>(slot)];
  Collider* collider = rec.ref.Get();
  if (!collider) return;
  if (Rigidbody* rb = collider->NearestBody(nullptr)) {
    // Makes the body's record if the collider arrives before its body, so the order in which the
    // two are added does not matter. bodies_ may grow here, so b is taken afterwards.
    const int body = EnsureBody(*rb);
    BodyRec& b = bodies_[static_cast<size_t>(body)];
    rec.body = body;
    (rec.trigger ? b.triggers : b.solids).push_back(slot);
    MarkDirty(body);
    return;
  }
  PlaceStatic(slot);
}

// Needs a live collider with no body. The shape is kept if it was built at the current scale;
// without a shape the collider gets neither an object nor a watch.
void BulletWorld::PlaceStatic(int slot) {
  ColliderRec& rec = colliders_[static_cast<size_t>(slot)];
  Collider& collider = *rec.ref.Get();
  const Transform* t = collider.transform();
  const Vector3 scale = t->lossyScale();
  if (!rec.built.shape || rec.builtScale != scale) {
    rec.built = shapes_.Build(collider, scale, !rec.trigger);
    rec.builtScale = scale;
  }
  if (!rec.built.shape) return;
  rec.object = std::make_unique<btCollisionObject>();
  rec.object->setCollisionShape(rec.built.shape.get());
  rec.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                (rec.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  rec.object->setFriction(kFriction);
  rec.object->setWorldTransform(ColliderFrame(collider));
  Tag(*rec.object, kKindCollider, slot, rec.serial);
  dynamics_->addCollisionObject(rec.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // Asleep, it is skipped when Bullet refreshes the bounds of active objects, which is why
  // SyncStatics updates them by hand.
  rec.object->setActivationState(ISLAND_SLEEPING);
  rec.watch = static_cast<int>(statics_.size());
  StaticWatch& w = statics_.emplace_back();
  w.slot = slot;
  w.transform = Ref<Transform>(collider.transform());
  w.Take(t);
}

// Removes in constant time by moving the last watch into the gap, and tells that watch's collider
// its new index.
void BulletWorld::Unwatch(ColliderRec& rec) {
  if (rec.watch < 0) return;
  const size_t at = static_cast<size_t>(rec.watch);
  if (at + 1 != statics_.size()) {
    statics_[at] = std::move(statics_.back());
    colliders_[static_cast<size_t>(statics_[at].slot)].watch = rec.watch;
  }
  statics_.pop_back();
  rec.watch = -1;
}

// Takes a collider out of the world but keeps its record. A static or trigger loses its object at
// once; a solid stays in its body's compound until the rebuild.
void BulletWorld::Unplace(int slot) {
  ColliderRec& rec = colliders_[static_cast<size_t>(slot)];
  Unwatch(rec);
  if (rec.object) {
    if (rec.object->getBroadphaseHandle()) dynamics_->removeCollisionObject(rec.object.get());
    rec.object.reset();
  }
  if (rec.body >= 0) {
    BodyRec& b = bodies_[static_cast<size_t>(rec.body)];
    std::erase(b.solids, slot);
    std::erase(b.triggers, slot);
    // The old compound keeps this child until the rebuild, so its entry is blanked rather than
    // erased to keep the other indices in step.
    std::replace(b.childToCollider.begin(), b.childToCollider.end(), slot, -1);
    if (!rec.trigger) {
      // The body's compound points at this shape until it is rebuilt.
      b.retired.push_back(std::move(rec.built));
      rec.built = {};
      MarkDirty(rec.body);
    }
    rec.body = -1;
    rec.child = -1;
  }
}

void BulletWorld::Ignore(const Collider& a, const Collider& b, bool ignore) {
  const auto key = IgnoreKey(a.GetInstanceID(), b.GetInstanceID());
  // Nothing to do when the pair already is as asked. Otherwise the pairs Bullet holds were decided
  // under the old rule, so the proxies are refreshed below to have MayTouch asked again.
  if (ignore ? !ignores_.insert(key).second : ignores_.erase(key) == 0) return;
  for (const Collider* c : {&a, &b}) {
    const int slot = Slot(*c);
    if (slot < 0) continue;
    const ColliderRec& rec = colliders_[static_cast<size_t>(slot)];
    if (rec.object) {
      RefreshPairsOf(rec.object.get());
    } else if (rec.body >= 0 && bodies_[static_cast<size_t>(rec.body)].inWorld) {
      RefreshPairsOf(bodies_[static_cast<size_t>(rec.body)].body.get());
    }
  }
}

bool BulletWorld::Ignored(const Collider& a, const Collider& b) const {
  return ignores_.count(IgnoreKey(a.GetInstanceID(), b.GetInstanceID())) != 0;
}

void BulletWorld::ForgetIgnores(uint64_t id) {
  std::erase_if(ignores_, [id](const auto& key) { return key.first == id || key.second == id; });
}

void BulletWorld::RefreshPairsOf(const btCollisionObject* object) {
  if (object->getBroadphaseHandle()) dynamics_->refreshBroadphaseProxy(const_cast<btCollisionObject*>(object));
}

// ---- the pair policy -----------------------------------------------------

BulletWorld::Side BulletWorld::Describe(const btCollisionObject* object) const {
  // A body's object carries its solids and not its triggers, so the trigger flag stays false for
  // it; a trigger counts as dynamic when the body it rides on is.
  Side s;
  const int slot = object->getUserIndex();
  if (object->getUserIndex3() == kKindCollider) {
    const ColliderRec& rec = colliders_[static_cast<size_t>(slot)];
    s.collider = slot;
    s.trigger = rec.trigger;
    s.body = rec.body;
    if (rec.body >= 0) {
      const BodyRec& b = bodies_[static_cast<size_t>(rec.body)];
      s.dynamic = b.body && !b.body->isStaticOrKinematicObject();
    }
  } else if (object->getUserIndex3() == kKindBody) {
    s.body = slot;
    s.dynamic = !object->isStaticOrKinematicObject();
  }
  return s;
}

// A body stands for all its solids, so one ignored pair among them keeps the two objects apart
// altogether.
bool BulletWorld::IgnoredObjects(const btCollisionObject* a, const btCollisionObject* b) const {
  auto idsOf = [this](const btCollisionObject* o, std::vector<uint64_t>& out) {
    if (o->getUserIndex3() == kKindCollider) {
      out.push_back(colliders_[static_cast<size_t>(o->getUserIndex())].instanceId);
    } else {
      for (int s : bodies_[static_cast<size_t>(o->getUserIndex())].solids) {
        out.push_back(colliders_[static_cast<size_t>(s)].instanceId);
      }
    }
  };
  std::vector<uint64_t> ia, ib;
  idsOf(a, ia);
  idsOf(b, ib);
  for (uint64_t x : ia) {
    for (uint64_t y : ib) {
      if (ignores_.count(IgnoreKey(x, y))) return true;
    }
  }
  return false;
}

bool BulletWorld::MayTouch(const btCollisionObject* a, const btCollisionObject* b) const {
  const Side sa = Describe(a);
  const Side sb = Describe(b);
  if (sa.body < 0 && sb.body < 0) return false;       // two statics never meet
  if (sa.body >= 0 && sa.body == sb.body) return false;  // parts of one body
  // Solids touch only when one of them is pushed about; triggers report any
  // pair with a body in it, kinematic or not.
  if (!sa.trigger && !sb.trigger && !sa.dynamic && !sb.dynamic) return false;
  return ignores_.empty() || !IgnoredObjects(a, b);
}

// Unlike MayTouch, this accepts static and kinematic solids whatever self is, and refuses triggers
// and the parts of self's own body.
bool BulletWorld::IsGroundFor(const btCollisionObject* object, const btCollisionObject* self) const {
  if (object == self || !object->hasContactResponse()) return false;
  const Side s = Describe(object);
  if (s.trigger || (s.body >= 0 && s.body == Describe(self).body)) return false;
  return ignores_.empty() || !IgnoredObjects(object, self);
}

// A collider's own object needs no child index. For a body the index picks the solid, and -1 or a
// blanked entry gives null.
Collider* BulletWorld::ColliderAt(const btCollisionObject* object, int child) const {
  const int slot = object->getUserIndex();
  if (object->getUserIndex3() == kKindCollider) return colliders_[static_cast<size_t>(slot)].ref.Get();
  if (object->getUserIndex3() != kKindBody) return nullptr;
  const BodyRec& b = bodies_[static_cast<size_t>(slot)];
  if (child < 0 || child >= static_cast<int>(b.childToCollider.size())) return nullptr;
  const int c = b.childToCollider[static_cast<size_t>(child)];
  return c < 0 ? nullptr : colliders_[static_cast<size_t>(c)].ref.Get();
}

// ---- bodies --------------------------------------------------------------

int BulletWorld::EnsureBody(Rigidbody& body) {
  if (const int slot = Slot(body); slot >= 0) return slot;
  const int slot = NewBodySlot();
  BodyRec& rec = bodies_[static_cast<size_t>(slot)];
  rec = BodyRec{};
  rec.ref = Ref<Rigidbody>(&body);
  rec.serial = ++nextSerial_;
  body.handle_ = {slot, rec.serial};
  MarkDirty(slot);
  return slot;
}

void BulletWorld::AddBody(Rigidbody& body) {
  const int slot = EnsureBody(body);
  // Colliders already in the world below this body now move with it.
  for (Collider* c : body.gameObject()->GetComponentsInChildren<Collider>(false)) {
    const int cs = Slot(*c);
    if (cs < 0 || colliders_[static_cast<size_t>(cs)].body == slot) continue;
    if (c->NearestBody(nullptr) != &body) continue;
    Unplace(cs);
    Place(cs);
  }
}

void BulletWorld::RemoveBody(Rigidbody& body) {
  const int slot = Slot(body);
  body.handle_.Reset();
  if (slot < 0) return;
  BodyRec& rec = bodies_[static_cast<size_t>(slot)];
  // Saved on the component, where RebuildBody finds them if the body is added again.
  if (rec.body && !body.isKinematic_) {
    body.velocity_ = FromBt(rec.body->getLinearVelocity());
    body.angularVelocity_ = FromBt(rec.body->getAngularVelocity());
  }
  std::vector<int> attached = rec.solids;
  attached.insert(attached.end(), rec.triggers.begin(), rec.triggers.end());
  ReleaseBodyObject(rec);
  rec = BodyRec{};
  freeBodies_.push_back(slot);
  // What stays in the world falls to the next body up, or becomes static.
  for (int cs : attached) {
    ColliderRec& c = colliders_[static_cast<size_t>(cs)];
    c.body = -1;
    c.child = -1;
    // Freed after ReleaseBodyObject has dropped the compound that pointed at these shapes.
    c.built = {};
    Collider* collider = c.ref.Get();
    if (!collider || !ReportDelivery::Live(*collider)) continue;
    if (Rigidbody* next = collider->NearestBody(&body)) {
      const int nb = EnsureBody(*next);
      c.body = nb;
      (c.trigger ? bodies_[static_cast<size_t>(nb)].triggers : bodies_[static_cast<size_t>(nb)].solids).push_back(cs);
      MarkDirty(nb);
    } else {
      PlaceStatic(cs);
    }
  }
}

// Frees the body, then its compound, then the retired shapes, each before what it points at. The
// triggers' objects go too, but their records stay.
void BulletWorld::ReleaseBodyObject(BodyRec& rec) {
  for (int cs : rec.triggers) {
    ColliderRec& c = colliders_[static_cast<size_t>(cs)];
    if (c.object) {
      if (c.object->getBroadphaseHandle()) dynamics_->removeCollisionObject(c.object.get());
      c.object.reset();
    }
  }
  if (rec.body && rec.inWorld) dynamics_->removeRigidBody(rec.body.get());
  rec.inWorld = false;
  rec.body.reset();
  rec.compound.reset();
  rec.retired.clear();
}

void BulletWorld::MarkDirty(int slot) {
  BodyRec& rec = bodies_[static_cast<size_t>(slot)];
  // The flag keeps a body from being listed twice for one rebuild.
  if (rec.dirty) return;
  rec.dirty = true;
  dirtyBodies_.push_back(slot);
}

void BulletWorld::Flush() {
  std::vector<int> dirty;
  // Swapped out, so a body marked during the loop waits for the next flush. Slots freed since they
  // were listed have serial 0; one reused and listed again is rebuilt once, as the first rebuild
  // clears dirty.
  dirty.swap(dirtyBodies_);
  for (int slot : dirty) {
    BodyRec& rec = bodies_[static_cast<size_t>(slot)];
    if (rec.serial != 0 && rec.dirty) RebuildBody(slot);
  }
}

// Brings a dirty body up to date before handing it out; PeekBody leaves it as it is and gives null
// while it is out of the world.
btRigidBody* BulletWorld::BodyObject(const PhysicsHandle& handle) {
  if (handle.slot < 0 || handle.slot >= static_cast<int>(bodies_.size())) return nullptr;
  BodyRec& rec = bodies_[static_cast<size_t>(handle.slot)];
  if (rec.serial != handle.serial) return nullptr;
  if (rec.dirty) RebuildBody(handle.slot);
  return rec.body.get();
}

btRigidBody* BulletWorld::PeekBody(const PhysicsHandle& handle) const {
  if (handle.slot < 0 || handle.slot >= static_cast<int>(bodies_.size())) return nullptr;
  const BodyRec& rec = bodies_[static_cast<size_t>(handle.slot)];
  return rec.serial == handle.serial && rec.inWorld ? rec.body.get() : nullptr;
}

Vector3 BulletWorld::CenterOfMassOffset(const PhysicsHandle& handle) {
  if (!BodyObject(handle)) return Vector3(0);
  return FromBt(bodies_[static_cast<size_t>(handle.slot)].com);
}

// Compares local poses, so moving a parent does not count, nor does a pose the world wrote itself.
bool BulletWorld::TeleportRequested(const BodyRec& rec) const {
  if (!rec.written) return false;
  const Transform* t = rec.ref->transform();
  return t->localPosition() != rec.writtenPosition || t->localRotation() != rec.writtenRotation;
}

// For a simulated body Bullet's pose is the truth, as the transform may hold an interpolated one;
// a transform moved from outside wins over it.
btTransform BulletWorld::CurrentObjectFrame(const BodyRec& rec) const {
  if (rec.body && rec.inWorld && !rec.body->isStaticOrKinematicObject() && !TeleportRequested(rec)) {
    return rec.body->getWorldTransform() * Shift(-rec.com);
  }
  return ObjectFrame(*rec.ref->transform());
}

// Rebuilds the compound from the attached solids, puts the body back at the same object pose, then
// refits its triggers. The btRigidBody itself is reused, so pointers to it stay good until
// RemoveBody.
void BulletWorld::RebuildBody(int slot) {
  BodyRec& rec = bodies_[static_cast<size_t>(slot)];
  rec.dirty = false;
  Rigidbody* rb = rec.ref.Get();
  if (!rb) return;
  const Transform& t = *rb->transform();
  const btTransform fromTransform = ObjectFrame(t);
  // Must come before inWorld is cleared and com replaced, since it depends on both.
  const btTransform now = CurrentObjectFrame(rec);
  const Vector3 scale = t.lossyScale();
  if (rec.inWorld) dynamics_->removeRigidBody(rec.body.get());
  rec.inWorld = false;

  // Child poses come from the transforms, relative to the object.
  const btTransform toObject = fromTransform.inverse();
  struct Child {
    int slot;
    btTransform local;
  };
  std::vector<Child> children;
  btVector3 weighted(0, 0, 0);
  float volume = 0;
  for (int cs : rec.solids) {
    ColliderRec& c = colliders_[static_cast<size_t>(cs)];
    Collider* collider = c.ref.Get();
    if (!collider) continue;
    const Vector3 cscale = collider->transform()->lossyScale();
    if (!c.built.shape || c.builtScale != cscale) {
      // The old compound still points here, so the shape lives on in retired until the new
      // compound has taken over.
      rec.retired.push_back(std::move(c.built));
      c.built = shapes_.Build(*collider, cscale, false);
      c.builtScale = cscale;
    }
    c.child = -1;
    if (!c.built.shape) continue;
    const btTransform local = toObject * ColliderFrame(*collider);
    children.push_back({cs, local});
    // Weighted by volume: volume 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3, so the children land
    // at -3 and 1 around the centre of mass.
    weighted += local.getOrigin() * c.built.volume;
    volume += c.built.volume;
  }
  if (rb->explicitCenterOfMass_) {
    rec.com = ToBt(rb->centerOfMass_ * scale);
  } else if (volume > 0) {
    rec.com = weighted / volume;
  } else {
    rec.com = btVector3(0, 0, 0);
  }

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
  rec.childToCollider.clear();
  for (const Child& child : children) {
    ColliderRec& c = colliders_[static_cast<size_t>(child.slot)];
    c.child = compound->getNumChildShapes();
    compound->addChildShape(Shift(-rec.com) * child.local, c.built.shape.get());
    rec.childToCollider.push_back(child.slot);
  }
  // A floor on the mass, because Bullet takes mass 0 as static.
  const float mass = std::max(rb->mass_, 1e-4f);
  if (compound->getNumChildShapes() > 0) {
    compound->calculateLocalInertia(mass, rec.inertia);
  } else {
    rec.inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a ball of half a metre
  }

  const btTransform bodyPose = now * Shift(rec.com);
  const bool fresh = !rec.body;
  if (fresh) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), rec.inertia);
    info.m_friction = kFriction;
    rec.body = std::make_unique<btRigidBody>(info);
    Tag(*rec.body, kKindBody, slot, rec.serial);
  } else {
    // Switched before the assignment below frees the old compound.
    rec.body->setCollisionShape(compound.get());
  }
  rec.compound = std::move(compound);
  rec.retired.clear();
  rec.body->setWorldTransform(bodyPose);
  rec.body->setInterpolationWorldTransform(bodyPose);
  rec.scale = scale;
  ApplySettings(rec);
  // A body being rebuilt keeps the velocity Bullet already has; a new one takes the component's.
  if (fresh && !rb->isKinematic_) {
    rec.body->setLinearVelocity(ToBt(rb->velocity_));
    rec.body->setAngularVelocity(ToBt(rb->angularVelocity_));
  }
  dynamics_->addRigidBody(rec.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (!rb->useGravity_ || rb->isKinematic_) rec.body->setGravity(btVector3(0, 0, 0));
  rec.inWorld = true;
  // A new body has no history, so interpolation starts from its first pose.
  if (fresh) rec.previous = rec.current = bodyPose * Shift(-rec.com);

  for (int cs : rec.triggers) {
    ColliderRec& c = colliders_[static_cast<size_t>(cs)];
    Collider* collider = c.ref.Get();
    if (!collider) continue;
    const Vector3 cscale = collider->transform()->lossyScale();
    if (!c.built.shape || c.builtScale != cscale) {
      // The object goes before the shape it points at is replaced.
      if (c.object && c.object->getBroadphaseHandle()) dynamics_->removeCollisionObject(c.object.get());
      c.object.reset();
      c.built = shapes_.Build(*collider, cscale, false);
      c.builtScale = cscale;
    }
    if (!c.built.shape) continue;
    // Relative to the body's centre of mass, so the body's pose times local gives the trigger's,
    // here and in SyncBodies.
    c.local = Shift(-rec.com) * toObject * ColliderFrame(*collider);
    if (!c.object) {
      c.object = std::make_unique<btCollisionObject>();
      c.object->setCollisionShape(c.built.shape.get());
      c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
      // Bullet refreshes bounds for active objects, so a trigger that fell asleep would stop
      // following its body.
      c.object->setActivationState(DISABLE_DEACTIVATION);
      Tag(*c.object, kKindCollider, cs, c.serial);
      c.object->setWorldTransform(bodyPose * c.local);
      dynamics_->addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    } else {
      c.object->setWorldTransform(bodyPose * c.local);
      RefreshPairsOf(c.object.get());  // the body's kind may have changed
    }
  }
}

// Both callers take the body out of the world first and add it afterwards, because Bullet files a
// body as static or not at the moment it is added.
void BulletWorld::ApplySettings(BodyRec& rec) {
  Rigidbody& rb = *rec.ref.Get();
  btRigidBody& b = *rec.body;
  const bool wasKinematic = b.isKinematicObject();
  const int flags = b.getCollisionFlags();
  if (rb.isKinematic_) {
    // Velocities are parked on the component while the body is kinematic and given back below when
    // it turns dynamic.
    if (!wasKinematic && rec.inWorld) {
      rb.velocity_ = FromBt(b.getLinearVelocity());
      rb.angularVelocity_ = FromBt(b.getAngularVelocity());
    }
    b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Mass 0 also sets Bullet's static flag; the positive mass in the other branch clears it.
    b.setMassProps(0, btVector3(0, 0, 0));
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setMassProps(std::max(rb.mass_, 1e-4f), rb.freezeRotation_ ? btVector3(0, 0, 0) : rec.inertia);
    b.updateInertiaTensor();
    if (wasKinematic) {
      b.setLinearVelocity(ToBt(rb.velocity_));
      b.setAngularVelocity(rb.freezeRotation_ ? btVector3(0, 0, 0) : ToBt(rb.angularVelocity_));
    }
    const float sleep = rb.sleepThreshold_;
    b.setSleepingThresholds(sleep, sleep);
    // A threshold of 0 or less keeps the body from falling asleep.
    b.forceActivationState(sleep <= 0 ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.setDeactivationTime(0);
  }
  b.setDamping(0, 0);  // drag is ours, with the engines' meaning
  b.setAngularFactor(rb.freezeRotation_ ? 0.0f : 1.0f);
  if (rb.freezeRotation_) b.setAngularVelocity(btVector3(0, 0, 0));
  int bodyFlags = b.getFlags();
  bodyFlags = rb.useGravity_ ? bodyFlags & ~BT_DISABLE_WORLD_GRAVITY : bodyFlags | BT_DISABLE_WORLD_GRAVITY;
  b.setFlags(bodyFlags);
  b.setGravity(rb.useGravity_ && !rb.isKinematic_ ? dynamics_->getGravity() : btVector3(0, 0, 0));
}

void BulletWorld::BodyChanged(Rigidbody& body, bool shape) {
  const int slot = Slot(body);
  if (slot < 0) return;
  BodyRec& rec = bodies_[static_cast<size_t>(slot)];
  // A rebuild applies the settings as well, so nothing more is done for a body that is due one.
  if (shape || rec.dirty || !rec.body) {
    MarkDirty(slot);
    return;
  }
  // Out and back in, so the pair policy sees the new kind of body.
  if (rec.inWorld) dynamics_->removeRigidBody(rec.body.get());
  // inWorld is still true here, which lets ApplySettings save the velocity of a body turning
  // kinematic.
  ApplySettings(rec);
  dynamics_->addRigidBody(rec.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (!body.useGravity_ || body.isKinematic_) rec.body->setGravity(btVector3(0, 0, 0));
  rec.inWorld = true;
  for (int cs : rec.triggers) {
    if (colliders_[static_cast<size_t>(cs)].object) RefreshPairsOf(colliders_[static_cast<size_t>(cs)].object.get());
  }
}

void BulletWorld::Teleport(Rigidbody& body, const Vector3* position, const Quaternion* rotation) {
  Transform* t = body.transform();
  if (position) t->position(*position);
  if (rotation) t->rotation(*rotation);
  btRigidBody* b = BodyObject(body.handle());
  if (!b) return;
  BodyRec& rec = bodies_[static_cast<size_t>(body.handle().slot)];
  const btTransform object = ObjectFrame(*t);
  b->setWorldTransform(object * Shift(rec.com));
  b->setInterpolationWorldTransform(b->getWorldTransform());
  b->activate(true);
  // Equal ends, so interpolation does not sweep across the jump.
  rec.previous = rec.current = object;
  // Recorded as written, or SyncBodies would take the same move for a fresh teleport.
  rec.written = true;
  rec.writtenPosition = t->localPosition();
  rec.writtenRotation = t->localRotation();
}

// Holds the target until the next step; a later call before then replaces it, position and
// rotation separately. A body without a record is moved at once.
void BulletWorld::QueueMove(Rigidbody& body, const Vector3* position, const Quaternion* rotation) {
  const int slot = Slot(body);
  if (slot < 0) {
    Teleport(body, position, rotation);
    return;
  }
  BodyRec& rec = bodies_[static_cast<size_t>(slot)];
  if (position) {
    rec.movePosition = true;
    rec.targetPosition = *position;
  }
  if (rotation) {
    rec.moveRotation = true;
    rec.targetRotation = *rotation;
  }
}

// ---- stepping ------------------------------------------------------------

void BulletWorld::SyncStatics() {
  for (size_t i = 0; i < statics_.size(); ++i) {
    StaticWatch& w = statics_[i];
    const Transform* t = w.transform.Get();
    if (!t || !w.Changed(t)) continue;
    // Copied out, because Unplace and PlaceStatic change statics_ and w with it.
    const int slot = w.slot;
    ColliderRec& rec = colliders_[static_cast<size_t>(slot)];
    const Collider* collider = rec.ref.Get();
    if (!collider) continue;
    if (t->lossyScale() != rec.builtScale) {
      // Rebuilt at the new size; the watch list changes under us, so look
      // at this place again.
      Unplace(slot);
      PlaceStatic(slot);
      // With watches A, B, C and A rescaled, Unplace moves C to place 0 and PlaceStatic appends A,
      // so place 0 now holds C. At 0 the unsigned index wraps and the loop's increment brings it
      // back.
      --i;
      continue;
    }
    rec.object->setWorldTransform(ColliderFrame(*collider));
    dynamics_->updateSingleAabb(rec.object.get());
    w.Take(t);
  }
}

void BulletWorld::SyncBodies(float dt) {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyRec& rec = bodies_[i];
    Rigidbody* rb = rec.ref.Get();
    if (rec.serial == 0 || !rb) continue;
    Transform* t = rb->transform();
    // Shapes, com and child offsets are in scaled units, so a new scale needs a rebuild.
    if (rec.inWorld && t->lossyScale() != rec.scale) RebuildBody(static_cast<int>(i));
    if (!rec.inWorld) continue;
    btRigidBody& b = *rec.body;
    const bool moved = rec.movePosition || rec.moveRotation;
    if (rec.movePosition) t->position(rec.targetPosition);
    if (rec.moveRotation) t->rotation(rec.targetRotation);
    rec.movePosition = rec.moveRotation = false;
    if (b.isStaticOrKinematicObject()) {
      // Bullet works out the kinematic velocity from the last pose to this.
      b.setWorldTransform(ObjectFrame(*t) * Shift(rec.com));
      rec.previous = rec.current = ObjectFrame(*t);
      if (moved) {
        rec.written = true;
        rec.writtenPosition = t->localPosition();
        rec.writtenRotation = t->localRotation();
      }
    } else {
      // A dynamic body follows Bullet unless its transform was moved; then it jumps there, awake
      // and with its velocity kept.
      if (moved || TeleportRequested(rec)) {
        const btTransform object = ObjectFrame(*t);
        b.setWorldTransform(object * Shift(rec.com));
        b.setInterpolationWorldTransform(b.getWorldTransform());
        b.activate(true);
        rec.previous = rec.current = object;
      }
      // Drag 2 over a 0.02 second step scales the velocity by 1 / 1.04, about 0.96; in this form
      // even a large drag cannot reverse the motion.
      if (rb->drag_ > 0) b.setLinearVelocity(b.getLinearVelocity() * (1.0f / (1.0f + rb->drag_ * dt)));
      if (rb->angularDrag_ > 0) {
        b.setAngularVelocity(b.getAngularVelocity() * (1.0f / (1.0f + rb->angularDrag_ * dt)));
      }
    }
    // Taken after drag but before the pre-step actions and the solver, for PreStepVelocityAt.
    rec.preVelocity = b.getLinearVelocity();
    rec.preAngularVelocity = b.getAngularVelocity();
    for (int cs : rec.triggers) {
      ColliderRec& c = colliders_[static_cast<size_t>(cs)];
      if (c.object) c.object->setWorldTransform(b.getWorldTransform() * c.local);
    }
  }
}

void BulletWorld::WriteBack() {
  for (BodyRec& rec : bodies_) {
    Rigidbody* rb = rec.ref.Get();
    if (rec.serial == 0 || !rb || !rec.inWorld || rec.body->isStaticOrKinematicObject()) continue;
    if (!rec.body->isActive() && rec.written) continue;  // asleep: nothing moved
    const btTransform object = rec.body->getWorldTransform() * Shift(-rec.com);
    rec.previous = rec.current;
    rec.current = object;
    Transform* t = rb->transform();
    t->SetPositionAndRotation(FromBt(object.getOrigin()), FromBt(object.getRotation()));
    rec.written = true;
    // Read back from the transform, as TeleportRequested compares local poses exactly.
    rec.writtenPosition = t->localPosition();
    rec.writtenRotation = t->localRotation();
  }
}

// Shows bodies between their last two steps: alpha 0.25 with y going from 2 to 1 gives 1.75.
// Bullet's own pose is not touched.
void BulletWorld::Interpolate(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  for (BodyRec& rec : bodies_) {
    Rigidbody* rb = rec.ref.Get();
    if (rec.serial == 0 || !rb || !rb->interpolate_ || !rec.inWorld || !rec.written) continue;
    // A transform moved since the last write is left alone, for SyncBodies to pick up.
    if (rec.body->isStaticOrKinematicObject() || TeleportRequested(rec)) continue;
    const btVector3 p = rec.previous.getOrigin().lerp(rec.current.getOrigin(), alpha);
    const btQuaternion q = rec.previous.getRotation().slerp(rec.current.getRotation(), alpha);
    Transform* t = rb->transform();
    t->SetPositionAndRotation(FromBt(p), FromBt(q));
    // Recorded again, or this pose would itself look like a teleport.
    rec.writtenPosition = t->localPosition();
    rec.writtenRotation = t->localRotation();
  }
}

Vector3 BulletWorld::PreStepVelocityAt(const btCollisionObject* object, const btVector3& point) const {
  int body = -1;
  if (object->getUserIndex3() == kKindBody) {
    body = object->getUserIndex();
  } else if (object->getUserIndex3() == kKindCollider) {
    body = colliders_[static_cast<size_t>(object->getUserIndex())].body;
  }
  if (body < 0) return Vector3(0);
  const BodyRec& rec = bodies_[static_cast<size_t>(body)];
  if (!rec.body) return Vector3(0);
  const btVector3 rel = point - rec.body->getCenterOfMassPosition();
  // Velocity plus spin: turning at 2 about y, a point 1 along x adds (0, 0, -2).
  return FromBt(rec.preVelocity + rec.preAngularVelocity.cross(rel));
}

void BulletWorld::AddPreStepAction(btActionInterface* action) {
  // Holds the pointer, not the action, so its owner must remove it before freeing it. Adding one
  // twice has no effect.
  if (std::find(preStep_.begin(), preStep_.end(), action) == preStep_.end()) preStep_.push_back(action);
}

void BulletWorld::RemovePreStepAction(btActionInterface* action) { std::erase(preStep_, action); }

// Rebuilds come before poses are pushed in, and poses are written back before contacts are
// delivered, so handlers see the transforms as they are after the step.
void BulletWorld::Step(float dt, uint64_t frame) {
  // Several steps may share a frame; statics are checked in the first of them.
  if (frame != staticsSyncedFrame_) {
    SyncStatics();
    staticsSyncedFrame_ = frame;
  }
  Flush();
  SyncBodies(dt);
  for (size_t i = 0; i < preStep_.size(); ++i) preStep_[i]->updateAction(dynamics_.get(), dt);
  // With no substeps allowed Bullet advances by exactly dt in one go, without its own accumulator.
  dynamics_->stepSimulation(dt, 0, dt);
  ++stepCount_;
  WriteBack();
  ContactReports::Collect(*this, contacts_);
  ContactReports::Deliver(*this, contacts_);
}

// ---- queries -------------------------------------------------------------

bool BulletWorld::PassesQuery(const Collider& collider, const QueryFilter& filter) const {
  const int slot = Slot(collider);
  if (slot < 0) return false;
  const ColliderRec& rec = colliders_[static_cast<size_t>(slot)];
  if (rec.trigger && !filter.hitTriggers) return false;
  const int layer = collider.gameObject()->layer();
  // Layer 3 needs the bit worth 8 in the mask; a layer outside 0 to 31 has no bit and passes.
  if (layer >= 0 && layer < 32 && !(filter.layerMask & (1u << layer))) return false;
  return !(filter.ignoreBody && rec.body >= 0 && bodies_[static_cast<size_t>(rec.body)].ref == filter.ignoreBody);
}

}  // namespace engine
