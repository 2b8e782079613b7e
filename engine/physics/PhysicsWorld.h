#pragma once
// Rigid-body physics on Bullet (single precision), one PhysicsWorld per
// engine World, made on first use.
//
// How the pieces meet: Rigidbody and the Collider kinds are components; while
// active they are registered with this subsystem, whose Bullet side
// (BulletWorld, internal) keeps one record per collider and per body. Each
// Bullet object names its record by slot and serial, never by pointer, and
// every record reaches its component through a Ref, so destroyed objects are
// simply missed.
//
// Each fixed step (0.02 s of game time, none at time scale 0), after the
// behaviours' FixedUpdate: moved transforms are taken over, drag is applied,
// Bullet steps once, dynamic bodies write their pose back, and the pairs that
// touch are compared with the previous step's. New and lost pairs become
// trigger-enter/exit and collision-enter/exit reports, one per pair, handed
// out after the step to CollisionReceiver behaviours on both sides. A report
// whose object was destroyed or deactivated by an earlier report of the same
// step is dropped. Physics (Physics.h) offers ray and sphere casts and pairs
// that ignore each other.
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

namespace engine {

class BulletWorld;

class PhysicsWorld : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::PhysicsWorld;
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The current World's physics, made on first use.
  static PhysicsWorld& Get();
  // Null when the current World has none (or there is no World).
  static PhysicsWorld* Find();

  void OnFixedStep(float dt) override;
  void OnAfterRoutines() override;

  Vector3 gravity() const;
  void gravity(const Vector3& value);
  // Fixed steps run so far.
  uint64_t stepCount() const;

  BulletWorld& bullet() { return *bullet_; }

 private:
  std::unique_ptr<BulletWorld> bullet_;
};

}  // namespace engine
