/*
 * Connects the engine's frame to the Bullet world it owns: each fixed step advances the
 * simulation, and the call after routines places bodies between the last two steps. Gravity is
 * converted between engine and Bullet vectors on the way through.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<BulletWorld>()) {}
// Defined here because the header only forward-declares BulletWorld, and unique_ptr needs the
// complete type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() { return World::Current().Subsystem<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Find() {
  World* world = World::CurrentOrNull();
  // Unlike Get, this creates nothing, so teardown code can call it without bringing physics back.
  return world ? world->GetSubsystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::OnFixedStep(float dt) { bullet_->Step(dt, World::Current().time().frameCount); }

void PhysicsWorld::OnAfterRoutines() {
  // Between fixed steps the rendered pose of interpolated bodies trails the
  // last step by the unspent part of the step.
  const TimeState& time = World::Current().time();
  // Guards the division below against a zero step length.
  if (time.fixedDeltaTime <= 0) return;
  // With a step of 0.02, time at 1.03 and fixedTime at 1.02, alpha is 0.5, halfway from the
  // previous step to the last.
  bullet_->Interpolate(static_cast<float>((time.time - time.fixedTime) / time.fixedDeltaTime));
}

Vector3 PhysicsWorld::gravity() const { return FromBt(bullet_->dynamics().getGravity()); }

void PhysicsWorld::gravity(const Vector3& value) { bullet_->SetGravity(ToBt(value)); }

uint64_t PhysicsWorld::stepCount() const { return bullet_->stepCount(); }

}  // namespace engine
