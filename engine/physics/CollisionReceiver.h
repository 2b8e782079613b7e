#pragma once
// Behaviours that want trigger and collision reports implement this beside
// Behaviour. Reports come after the physics step that found them, to every
// active and enabled receiver on the collider's object and, when the
// collider belongs to a rigidbody on another object, on that object too.
namespace engine {

class Collider;
struct Collision;

class CollisionReceiver {
 public:
  virtual ~CollisionReceiver() = default;

  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace engine
