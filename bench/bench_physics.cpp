// The cost of one physics step on a course of the game's size: 520 static
// colliders (road slabs, kerbs, walls, posts and ten triangle-mesh ramps),
// 50 coin triggers along the road and one car driven at speed down it,
// through the coins. Goal: at least 20,000 steps per wall second on one core
// (400x real time at 0.02 s a step).
//
//   CourseFrame  - a whole engine frame holding exactly one fixed step: the
//                  car's FixedUpdate, the physics step with its reports, and
//                  the frame's other passes over every behaviour.
//   PhysicsStep  - the physics subsystem's step alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CollisionReceiver.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/vehicle/CarBlueprint.h"
#include "engine/vehicle/CarController.h"

namespace {

using namespace engine;

constexpr float kSlab = 8.0f;  // road slab length
constexpr int kSlabs = 250;
constexpr float kRoadEnd = kSlab * kSlabs;

class CoinCounter : public Behaviour, public CollisionReceiver {
 public:
  explicit CoinCounter(int* total) : total_(total) {}
  void OnTriggerEnter(Collider&) override { ++*total_; }

 private:
  int* total_;
};

std::shared_ptr<CollisionMesh> Kicker() {
  // A low 6-degree wedge, 6 m wide and 4 m long.
  auto mesh = std::make_shared<CollisionMesh>();
  const float h = 4.0f * std::tan(6.0f * 3.14159265f / 180.0f);
  mesh->vertices = {{-3, 0, 0}, {3, 0, 0}, {3, h, 4}, {-3, h, 4}, {-3, 0, 4}, {3, 0, 4}};
  mesh->indices = {0, 3, 2, 0, 2, 1, 1, 2, 5, 0, 4, 3, 4, 5, 2, 4, 2, 3};
  return mesh;
}

struct Course {
  Course() {
    Debug::SetStderr(false);
    world.headlessFrameTime(0.02);
    int statics = 0;
    for (int i = 0; i < kSlabs; ++i) {
      const float z = kSlab * (static_cast<float>(i) + 0.5f);
      GameObject* slab = GameObject::Create("Road");
      slab->transform()->position({0, -0.5f, z});
      slab->AddComponent<BoxCollider>()->size({14, 1, kSlab});
      GameObject* kerb = GameObject::Create(i % 2 ? "Kerb L" : "Kerb R");
      kerb->transform()->position({i % 2 ? -7.5f : 7.5f, 0.4f, z});
      kerb->AddComponent<BoxCollider>()->size({1, 0.8f, kSlab});
      statics += 2;
    }
    for (int i = 0; i < 10; ++i) {
      GameObject* post = GameObject::Create("Post");
      post->transform()->position({i % 2 ? -9.0f : 9.0f, 2, 100.0f + 180.0f * static_cast<float>(i)});
      post->AddComponent<BoxCollider>()->size({0.3f, 4, 0.3f});
      GameObject* ramp = GameObject::Create("Kicker");
      ramp->transform()->position({i % 2 ? -4.0f : 4.0f, 0, 150.0f + 180.0f * static_cast<float>(i)});
      ramp->AddComponent<MeshCollider>()->mesh(Kicker());
      statics += 2;
    }
    for (int i = 0; i < 50; ++i) {
      GameObject* coin = GameObject::Create("Coin");
      coin->transform()->position({0, 1.0f, 40.0f + 38.0f * static_cast<float>(i)});
      auto* trigger = coin->AddComponent<SphereCollider>();
      trigger->radius(0.6f);
      trigger->isTrigger(true);
      coin->AddComponent<CoinCounter>(&coinsTaken);
    }
    if (statics < 500) Debug::LogError("bench_physics: the course is smaller than asked");
    GameObject* go = CarBlueprint().Build();
    car = go->GetComponent<CarController>();
    car->externalController = true;
    Restart();
    world.StepFrames(30);  // settled and started
  }

  void Restart() {
    car->body()->position({0, 0.1f, 5});
    car->body()->rotation(IdentityRotation());
    car->body()->velocity({0, 0, 25});
  }

  // Holds about 110 km/h and goes back to the start near the end.
  void Drive() {
    car->input.throttle = car->speed() < 110 ? 1.0f : 0.0f;
    if (car->body()->position().z > kRoadEnd - 60) Restart();
  }

  World world;
  CarController* car = nullptr;
  int coinsTaken = 0;  // entries the coins were told of
};

void CourseFrame(benchmark::State& state) {
  Course course;
  for (auto _ : state) {
    course.Drive();
    course.world.Step(0.02);
  }
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["km_h"] = course.car->speed();
  state.counters["coin_reports"] = course.coinsTaken;
}

void PhysicsStep(benchmark::State& state) {
  Course course;
  PhysicsWorld& physics = PhysicsWorld::Get();
  for (auto _ : state) {
    // The car's own fixed update does not run here: keep it rolling.
    if (course.car->speed() < 100) course.car->body()->velocity({0, 0, 30});
    if (course.car->body()->position().z > kRoadEnd - 60) course.Restart();
    physics.OnFixedStep(0.02f);
  }
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["coin_reports"] = course.coinsTaken;
}

}  // namespace

BENCHMARK(CourseFrame)->MinTime(2.0)->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsStep)->MinTime(2.0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
