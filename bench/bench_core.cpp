// Headless frame step with many updating behaviours.
//   build/release/bench_core
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

// Times two costs of the object model on a World with no window: a frame over many live
// behaviours, and making and destroying small prefab instances. Spinner is the load in both, one
// multiply and one add per Update. Time moves in fixed steps of 1/60 s, and rates count behaviours
// stepped or instances made.
class Spinner : public engine::Behaviour {
 public:
  float angle = 0;
  void Update() override { angle += 90.0f * engine::Time::deltaTime(); }
};

void BM_FrameStep(benchmark::State& state) {
  engine::Debug::SetStderr(false);
  engine::World world;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine::GameObject::Create("Spinner")->AddComponent<Spinner>();
  }
  world.StepFrames(2);  // everything started
  for (auto _ : state) {
    world.Step(1.0 / 60.0);
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["behaviours"] = static_cast<double>(world.updatingBehaviourCount());
}
BENCHMARK(BM_FrameStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy(benchmark::State& state) {
  engine::Debug::SetStderr(false);
  engine::World world;
  const engine::Prefab coin("Coin", [] {
    engine::GameObject* root = engine::GameObject::Create("Coin");
    root->AddComponent<Spinner>();
    engine::GameObject::Create("Mesh", root->transform());
    return root;
  });
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      engine::GameObject* go = engine::Instantiate(coin, engine::Vector3(0), engine::IdentityRotation());
      engine::Destroy(go);
    }
    // One frame closes each batch, so the time per instance includes a hundredth of a step as well
    // as its own Instantiate and Destroy.
    world.Step(1.0 / 60.0);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
