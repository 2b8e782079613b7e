/*
 * Builds small physics worlds and records what the engine reports about them. Scene helpers create
 * objects in the fixture's world, Steps advances it, and a ReportLog attached to an object
 * collects the calls made to it in arrival order. Attach the log before stepping, because it holds
 * just what arrives after that. Ground and Zone add a collider without a Rigidbody, so they stay
 * static, while Box adds both.
 */
#pragma once
// A physics world per test with one fixed step per frame, and the few
// objects the physics tests build: ground, boxes, trigger zones and a
// behaviour that writes down every report it gets.
#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionReceiver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

class ReportLog : public engine::Behaviour, public engine::CollisionReceiver {
 public:
  std::vector<std::string> lines;  // "enter:Name", "exit:Name", "hit:Tag", "left:Tag"
  engine::Collision last;
  std::vector<engine::ContactPoint> lastContacts;
  std::function<void(engine::Collider&)> onTriggerEnter;

  // Matches at the start of a line only: rfind with position 0 cannot find a later occurrence, so
  // "enter:" counts entries whatever the name.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  void OnTriggerEnter(engine::Collider& other) override {
    // The line is written before the hook runs, so a hook that destroys or disables objects cannot
    // lose the report that triggered it.
    lines.push_back("enter:" + other.gameObject()->name());
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerExit(engine::Collider& other) override { lines.push_back("exit:" + other.gameObject()->name()); }
  void OnCollisionEnter(const engine::Collision& c) override {
    lines.push_back("hit:" + c.tag());
    last = c;
    lastContacts = c.contacts;
  }
  void OnCollisionExit(const engine::Collision& c) override { lines.push_back("left:" + c.tag()); }
};

class PhysicsTest : public WorldTest {
 protected:
  PhysicsTest() { world.headlessFrameTime(0.02); }

  void Steps(int n) { Frames(n); }
  engine::PhysicsWorld& physics() { return engine::PhysicsWorld::Get(); }

  // A static slab whose top face is at height `top`.
  engine::GameObject* Ground(float top = 0, const std::string& tag = "Ground") {
    engine::GameObject* g = engine::GameObject::Create("Ground");
    g->tag(tag);
    // The slab is 1 thick, so its centre lies half a unit below the requested top: top 0.5 gives y
    // from -0.5 to 0.5.
    g->transform()->position({0, top - 0.5f, 0});
    g->AddComponent<engine::BoxCollider>()->size({200, 1, 200});
    return g;
  }

  engine::GameObject* Box(const std::string& name, engine::Vector3 position, float mass = 1,
                          engine::Vector3 size = {1, 1, 1}) {
    engine::GameObject* b = engine::GameObject::Create(name);
    b->transform()->position(position);
    b->AddComponent<engine::BoxCollider>()->size(size);
    b->AddComponent<engine::Rigidbody>()->mass(mass);
    return b;
  }

  engine::GameObject* Zone(const std::string& name, engine::Vector3 position, engine::Vector3 size,
                           const std::string& tag = "Untagged") {
    engine::GameObject* z = engine::GameObject::Create(name);
    z->tag(tag);
    z->transform()->position(position);
    auto* box = z->AddComponent<engine::BoxCollider>();
    box->size(size);
    box->isTrigger(true);
    return z;
  }

  static engine::Rigidbody* Body(engine::GameObject* go) { return go->GetComponent<engine::Rigidbody>(); }
};
