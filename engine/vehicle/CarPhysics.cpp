/*
 * Runs a car on Bullet's raycast vehicle with a step of its own in place of Bullet's. Attach makes
 * the vehicle for a body, registers it with the world and places the wheels; Command then stores
 * what each wheel should do, and that stays in force until the next call. In a physics step
 * updateVehicle copies the commands into Bullet's wheels, casts the rays, applies suspension and
 * friction, and writes the states that wheel() and groundedCount() hand out. Commands, states and
 * anti-roll partners share the wheels' index, so Place sizes them together.
 */
#include "engine/vehicle/CarPhysics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletRay.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// The last part of the travel stiffens sharply, so hard landings end on the
// springs rather than on the car's floor.
constexpr float kBumpStopFraction = 0.15f;
// With a 0.3 m travel the stop begins at 0.045 m; at zero length and stiffness 28 it adds 28 * 12
// * 0.045 = 15.1 N per kg of car.
constexpr float kBumpStopStiffness = 12.0f;  // times the spring's
constexpr float kMaxWheelLoadG = 12.0f;      // per wheel, in the car's weights
// The springs hold the car off the ground but never fling it away from it
// faster than this (m/s at the wheel): no pop off a ramp's lip, no bounce
// after a landing.
constexpr float kMaxPopSpeed = 1.0f;

// Wheel rays see solid ground: not the car, not its triggers, nothing it
// ignores, no trigger zone.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(BulletWorld& world, const btCollisionObject* self) : world_(world), self_(self) {}

  // Null means no ground under the wheel. Bullet's vehicle only tests the returned pointer and
  // treats whatever was hit as a fixed body.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Ground : btCollisionWorld::ClosestRayResultCallback {
      Ground(const btVector3& a, const btVector3& b, const BulletWorld& w, const btCollisionObject* s)
          : ClosestRayResultCallback(a, b), world(w), self(s) {}
      // Bullet's own group and mask filter runs first, so the world is asked only about objects
      // that pass it.
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ClosestRayResultCallback::needsCollision(proxy) &&
               world.IsGroundFor(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
      }
      const BulletWorld& world;
      const btCollisionObject* self;
    } ray(from, to, world_, self_);
    BulletRay::Cast(world_.dynamics(), from, to, ray);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
  }

 private:
  BulletWorld& world_;
  const btCollisionObject* self_;
};

}  // namespace

struct CarPhysics::Impl {
  class Vehicle;

  BulletWorld* world = nullptr;  // the world the vehicle's action is in
  PhysicsHandle body;            // checked at every step
  // Declared before the vehicle, which keeps a raw pointer to it: members are destroyed in reverse
  // order, so the vehicle goes first.
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<Vehicle> vehicle;
  bool inWorld = false;

  // The geometry the wheels were placed for.
  bool placed = false;
  std::vector<CarWheel> wheels;
  Suspension suspension;
  Vector3 scale{1};
  Vector3 com{0};
  float unit = 1;  // metres per car-local unit along the suspension
  // Index of the wheel across the car, or -1 when no wheel stands on the other side.
  std::vector<int> antiRollPartner;

  std::vector<WheelCommand> commands;
  Assist assist;
  std::vector<WheelState> states;
  int grounded = 0;

  void Place();
  void Remove();
};

class CarPhysics::Impl::Vehicle : public btRaycastVehicle {
 public:
  Vehicle(const btVehicleTuning& tuning, btRigidBody* chassis, btVehicleRaycaster* raycaster, Impl& impl)
      : btRaycastVehicle(tuning, chassis, raycaster), impl_(impl) {}

  void updateVehicle(btScalar step) override;

 private:
  // 0 at rest length, 1 at zero length: 0.12 m left of a 0.3 m travel gives 0.6. Bullet sets a
  // wheel without contact to its rest length, so it reads 0.
  float Compression(const btWheelInfo& w) const {
    const float rest = w.getSuspensionRestLength();
    return rest > 0 ? std::clamp(1.0f - w.m_raycastInfo.m_suspensionLength / rest, 0.0f, 1.0f) : 0.0f;
  }
  void Suspend(btScalar step, float mass);
  void Spin(btScalar step);
  void HelpBody(btScalar step);

  Impl& impl_;
};

void CarPhysics::Impl::Vehicle::updateVehicle(btScalar step) {
  btRigidBody* chassis = getRigidBody();
  // The body may have left the world (or be kinematic) since the car last
  // looked; then there is nothing to drive.
  if (impl_.world->PeekBody(impl_.body) != chassis || chassis->isStaticOrKinematicObject()) return;
  // The check above keeps bodies with zero inverse mass from reaching this division.
  const float mass = 1.0f / chassis->getInvMass();
  const int n = getNumWheels();
  for (int i = 0; i < n; ++i) {
    const WheelCommand& c = impl_.commands[static_cast<size_t>(i)];
    btWheelInfo& w = m_wheelInfo[i];
    w.m_steering = c.steer;
    w.m_engineForce = c.engineForce;
    w.m_brake = c.brakeImpulse;
    w.m_frictionSlip = impl_.suspension.frictionSlip * c.grip;
    updateWheelTransform(i, false);  // friction works along the steered wheel
  }
  // All rays are cast before any impulse, so every wheel measures the same chassis motion and the
  // anti-roll bars compare lengths from one moment. The calls below depend on their order too:
  // friction takes its grip from the suspension force, Spin reads the skid that friction leaves,
  // and HelpBody needs Spin's count of grounded wheels.
  for (int i = 0; i < n; ++i) rayCast(m_wheelInfo[i]);
  Suspend(step, mass);
  updateFriction(step);
  Spin(step);
  HelpBody(step);
}

// Works in three passes: Bullet's spring and damper force with the bump stop added, then the
// anti-roll transfer, then the impulses. The first two only change m_wheelsSuspensionForce; the
// chassis is not pushed until the last.
void CarPhysics::Impl::Vehicle::Suspend(btScalar step, float mass) {
  updateSuspension(step);
  const int n = getNumWheels();
  for (int i = 0; i < n; ++i) {
    btWheelInfo& w = m_wheelInfo[i];
    if (!w.m_raycastInfo.m_isInContact) continue;
    const float rest = w.getSuspensionRestLength();
    // Measured from the contact itself, because Bullet clamps its suspension length at zero here.
    // This value can go negative, so the bump stop keeps growing when the wheel is pushed past its
    // travel.
    const float raw = (w.m_raycastInfo.m_contactPointWS - w.m_raycastInfo.m_hardPointWS).dot(w.m_raycastInfo.m_wheelDirectionWS) -
                      w.m_wheelsRadius;
    const float stop = rest * kBumpStopFraction;
    if (raw < stop) w.m_wheelsSuspensionForce += w.m_suspensionStiffness * kBumpStopStiffness * (stop - raw) * mass;
  }
  // Anti-roll bars: the more compressed wheel of an axle is held up, the
  // other let down, by the difference.
  if (impl_.assist.antiRoll > 0) {
    for (int i = 0; i < n; ++i) {
      const int j = impl_.antiRollPartner[static_cast<size_t>(i)];
      if (j < 0) continue;
      btWheelInfo& w = m_wheelInfo[i];
      if (!w.m_raycastInfo.m_isInContact) continue;
      const float f = (Compression(w) - Compression(m_wheelInfo[j])) * impl_.assist.antiRoll;
      // Compressions of 0.6 and 0.2 with antiRoll 9000 move 3600 N: one wheel gains it and its
      // partner loses it. The floor at zero keeps a spring from pulling the car to the ground.
      w.m_wheelsSuspensionForce = std::max(0.0f, w.m_wheelsSuspensionForce + f);
    }
  }
  btRigidBody* chassis = getRigidBody();
  for (int i = 0; i < n; ++i) {
    btWheelInfo& w = m_wheelInfo[i];
    if (!w.m_raycastInfo.m_isInContact) continue;
    const btVector3& normal = w.m_raycastInfo.m_contactNormalWS;
    const btVector3 rel = w.m_raycastInfo.m_contactPointWS - chassis->getCenterOfMassPosition();
    // The impulse that would bring the wheel's speed off the ground to the cap.
    const btVector3 arm = rel.cross(normal);
    // Speed gained along the normal at the contact per unit of impulse, from the body's mass and
    // its turning about the centre of mass.
    const float reach = chassis->getInvMass() + normal.dot((chassis->getInvInertiaTensorWorld() * arm).cross(rel));
    const float away = normal.dot(chassis->getVelocityInLocalPoint(rel));
    // A wheel closing at 3 m/s may receive enough to leave at 1 m/s, a change of 4; one already
    // leaving at 1 m/s or more gets nothing. The speed is read anew for each wheel, so it includes
    // the impulses of the wheels before it.
    const float cap = reach > 0 ? std::max(0.0f, (kMaxPopSpeed - away) / reach) : 0.0f;
    const float impulse = std::min(std::min(w.m_wheelsSuspensionForce, w.m_maxSuspensionForce) * step, cap);
    chassis->applyImpulse(normal * impulse, rel);
  }
}

// Turns the chassis speed at each wheel into rolling and slip, and fills the states for the
// controller. It restarts the grounded count on every step.
void CarPhysics::Impl::Vehicle::Spin(btScalar step) {
  btRigidBody* chassis = getRigidBody();
  const btMatrix3x3& basis = chassis->getWorldTransform().getBasis();
  const btVector3 forward = basis.getColumn(getForwardAxis());
  impl_.grounded = 0;
  for (int i = 0; i < getNumWheels(); ++i) {
    btWheelInfo& w = m_wheelInfo[i];
    WheelState& s = impl_.states[static_cast<size_t>(i)];
    const btVector3 rel = w.m_raycastInfo.m_hardPointWS - chassis->getCenterOfMassPosition();
    const btVector3 vel = chassis->getVelocityInLocalPoint(rel);
    s.grounded = w.m_raycastInfo.m_isInContact;
    s.slip = 0;
    if (s.grounded) {
      ++impl_.grounded;
      const btVector3& normal = w.m_raycastInfo.m_contactNormalWS;
      // The car's forward direction laid into the ground plane, so a slope does not shorten the
      // rolling speed.
      const btVector3 along = (forward - normal * forward.dot(normal)).normalized();
      // Rolling without slip: 10 m/s for 0.02 s on a 0.35 m wheel turns it 0.57 radians.
      w.m_deltaRotation = along.dot(vel) * step / w.m_wheelsRadius;
      // Sideways sliding, plus what the tyre could not hold along the wheel.
      const float sideways = std::fabs(w.m_worldTransform.getBasis().getColumn(getRightAxis()).dot(vel));
      // m_skidInfo is 1 while the tyre holds and falls as the demand exceeds its grip; at 0.7 and
      // 20 m/s this part adds 6 m/s.
      s.slip = sideways + (1.0f - w.m_skidInfo) * std::fabs(along.dot(vel));
    }
    w.m_rotation += w.m_deltaRotation;
    if (!s.grounded) w.m_deltaRotation *= 0.99f;  // a free wheel slows in the air
    s.compression = Compression(w);
    // Dividing by the unit returns metres to car-local units. A 0.3 travel at scale 2 is 0.6 m, so
    // a hanging wheel gives (0.6 - 0.3) / 2 = 0.15.
    s.drop = (w.m_raycastInfo.m_suspensionLength - w.getSuspensionRestLength() * 0.5f) / impl_.unit;
    s.steer = w.m_steering;
    s.spin = w.m_rotation;
  }
}

// Downforce needs two wheels down and the air help needs none, so a car on one wheel gets neither.
void CarPhysics::Impl::Vehicle::HelpBody(btScalar step) {
  btRigidBody* chassis = getRigidBody();
  const btVector3 up = chassis->getWorldTransform().getBasis().getColumn(getUpAxis());
  const Assist& a = impl_.assist;
  if (impl_.grounded >= 2 && a.downforce > 0) {
    // Grows with the square of speed: at 40 m/s a factor of 1.2 presses with 1920 N, along the
    // car's own down direction.
    const float v2 = chassis->getLinearVelocity().length2();
    chassis->applyCentralImpulse(-up * (a.downforce * v2 * step));
  }
  if (impl_.grounded == 0) {
    // Airborne: calm the spin and turn the wheels back towards the ground,
    // so that a jump ends on them.
    btVector3 w = chassis->getAngularVelocity() * (1.0f / (1.0f + a.airAngularDrag * step));
    const btVector3 worldUp(0, 1, 0);
    const btVector3 axis = up.cross(worldUp);
    const float sinTilt = axis.length();
    // Level or exactly upside down, the cross product vanishes and gives no axis to turn about, so
    // the division below is skipped.
    if (sinTilt > 1e-4f && a.airUpright > 0) {
      // atan2 gives the whole tilt from 0 to pi; the sine alone would shrink again past 90
      // degrees.
      const float tilt = std::atan2(sinTilt, up.dot(worldUp));
      w += axis / sinTilt * (a.airUpright * tilt * step);
    }
    chassis->setAngularVelocity(w);
  }
}

// Rebuilds all wheels from the stored geometry, converting car-local sizes to metres. Spin is
// carried over by wheel index, while the states start afresh until the next step fills them.
void CarPhysics::Impl::Place() {
  btRigidBody* chassis = vehicle->getRigidBody();
  const float mass = 1.0f / chassis->getInvMass();
  // Keep the wheels' spin across a re-placement (a scale tween, say).
  std::vector<std::pair<float, float>> spin;
  for (int i = 0; i < vehicle->getNumWheels(); ++i) {
    spin.emplace_back(vehicle->m_wheelInfo[i].m_rotation, vehicle->m_wheelInfo[i].m_deltaRotation);
  }
  vehicle->m_wheelInfo.clear();
  // The floor keeps a car scaled flat from dividing by zero when Spin converts the drop back.
  unit = std::max(std::fabs(scale.y), 1e-4f);
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = suspension.stiffness;
  tuning.m_suspensionCompression = suspension.compression;
  tuning.m_suspensionDamping = suspension.relaxation;
  tuning.m_frictionSlip = suspension.frictionSlip;
  const float rest = suspension.distance * unit;
  // Bullet takes this in centimetres. Travel equal to the rest length lets the suspension shorten
  // to zero.
  tuning.m_maxSuspensionTravelCm = rest * 100.0f;
  tuning.m_maxSuspensionForce = mass * 9.81f * kMaxWheelLoadG;
  for (size_t i = 0; i < wheels.size(); ++i) {
    const CarWheel& wheel = wheels[i];
    // The ray starts half the travel above the wheel's authored place.
    const Vector3 top = wheel.position * scale + Vector3(0, rest * 0.5f, 0) - com;
    btWheelInfo& w = vehicle->addWheel(ToBt(top), btVector3(0, -1, 0), btVector3(-1, 0, 0), rest,
                                       wheel.radius * unit, tuning, wheel.steer);
    // Set on the wheel because Bullet's tuning struct has no field for it.
    w.m_rollInfluence = suspension.rollInfluence;
    if (i < spin.size()) {
      w.m_rotation = spin[i].first;
      w.m_deltaRotation = spin[i].second;
    }
  }
  // Each wheel's anti-roll partner: the nearest wheel across the car.
  antiRollPartner.assign(wheels.size(), -1);
  for (size_t i = 0; i < wheels.size(); ++i) {
    float best = 1e9f;
    for (size_t j = 0; j < wheels.size(); ++j) {
      // Only wheels on opposite sides of x = 0 can pair; on equal distance the lower index wins.
      if (i == j || (wheels[i].position.x < 0) == (wheels[j].position.x < 0)) continue;
      const float dz = std::fabs(wheels[i].position.z - wheels[j].position.z);
      if (dz < best) {
        best = dz;
        antiRollPartner[i] = static_cast<int>(j);
      }
    }
  }
  states.assign(wheels.size(), WheelState{});
  commands.resize(wheels.size());
  placed = true;
}

void CarPhysics::Impl::Remove() {
  if (vehicle && inWorld) {
    // The world may be gone already when a car outlives its scene's teardown.
    PhysicsWorld* physics = PhysicsWorld::Find();
    // Only the address is compared with the live world, so a stale pointer is not followed.
    if (physics && &physics->bullet() == world) world->RemovePreStepAction(vehicle.get());
  }
  inWorld = false;
}

CarPhysics::CarPhysics() : impl_(std::make_unique<Impl>()) {}

CarPhysics::~CarPhysics() { Detach(); }

// Can be called repeatedly: the vehicle is remade only for another body or world, and the wheels
// are placed again only when scale, centre of mass, wheels or suspension differ from the stored
// copies. Without a body it detaches and returns false.
bool CarPhysics::Attach(Rigidbody& body, const std::vector<CarWheel>& wheels, const Suspension& suspension) {
  PhysicsWorld* physics = PhysicsWorld::Find();
  btRigidBody* chassis = physics ? physics->bullet().BodyObject(body.handle()) : nullptr;
  if (!chassis) {
    Detach();
    return false;
  }
  Impl& m = *impl_;
  BulletWorld& world = physics->bullet();
  if (!m.vehicle || m.vehicle->getRigidBody() != chassis || m.world != &world) {
    Detach();
    m.world = &world;
    m.raycaster = std::make_unique<WheelRaycaster>(world, chassis);
    m.vehicle = std::make_unique<Impl::Vehicle>(btRaycastVehicle::btVehicleTuning(), chassis, m.raycaster.get(), m);
    // Right is X, up is Y, forward is Z; Bullet's default has Z up. Spin and HelpBody read their
    // directions through these axes.
    m.vehicle->setCoordinateSystem(0, 1, 2);
    m.placed = false;
  }
  m.body = body.handle();
  if (!m.inWorld) {
    world.AddPreStepAction(m.vehicle.get());
    m.inWorld = true;
  }
  const Vector3 scale = body.transform()->lossyScale();
  const Vector3 com = world.CenterOfMassOffset(body.handle());
  auto sameWheels = [&] {
    if (wheels.size() != m.wheels.size()) return false;
    for (size_t i = 0; i < wheels.size(); ++i) {
      const CarWheel& a = wheels[i];
      const CarWheel& b = m.wheels[i];
      if (a.position != b.position || a.radius != b.radius || a.steer != b.steer) return false;
    }
    return true;
  };
  const bool sameSuspension = std::tie(suspension.distance, suspension.stiffness, suspension.compression,
                                       suspension.relaxation, suspension.frictionSlip, suspension.rollInfluence) ==
                              std::tie(m.suspension.distance, m.suspension.stiffness, m.suspension.compression,
                                       m.suspension.relaxation, m.suspension.frictionSlip, m.suspension.rollInfluence);
  if (!m.placed || scale != m.scale || com != m.com || !sameWheels() || !sameSuspension) {
    m.wheels = wheels;
    m.suspension = suspension;
    m.scale = scale;
    m.com = com;
    m.Place();
  }
  return true;
}

// The vehicle leaves the world before it is freed, and is freed before the raycaster it points to.
// The states keep their size, so wheel indexes still work, but no wheel counts as grounded.
void CarPhysics::Detach() {
  Impl& m = *impl_;
  m.Remove();
  m.vehicle.reset();
  m.raycaster.reset();
  m.world = nullptr;
  m.body.Reset();
  m.placed = false;
  m.grounded = 0;
  for (WheelState& s : m.states) s.grounded = false;
}

bool CarPhysics::attached() const { return impl_->vehicle && impl_->inWorld; }

// Wheels without a command get the default, with no drive or brake and full grip; extra commands
// are dropped. The list has the size Place gave it, so Attach must come first.
void CarPhysics::Command(const std::vector<WheelCommand>& commands, const Assist& assist) {
  Impl& m = *impl_;
  for (size_t i = 0; i < m.commands.size(); ++i) m.commands[i] = i < commands.size() ? commands[i] : WheelCommand{};
  m.assist = assist;
}

int CarPhysics::wheelCount() const { return static_cast<int>(impl_->states.size()); }

// An index out of range yields a shared default state. The reference should not be kept across
// Attach, which may rebuild the states.
const CarPhysics::WheelState& CarPhysics::wheel(int index) const {
  static const WheelState none;
  if (index < 0 || index >= wheelCount()) return none;
  return impl_->states[static_cast<size_t>(index)];
}

int CarPhysics::groundedCount() const { return impl_->grounded; }

}  // namespace engine
