// The cost of stepping 2,000 concurrent tweens once a frame, the load a busy
// screen or course could put on the tween system. Goal: well under a
// millisecond per frame. Three views: the tween pass alone, a whole headless
// frame with and without the tweens, and tweens that finish and restart all
// the time (creation and sweeping included).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace {

using namespace engine;

constexpr int kTweens = 2000;
constexpr double kFrame = 1.0 / 60.0;

// One object per tween: half scale, a quarter move to a point, a quarter rise
// along one axis, with a mix of curves and a per-step callback on some.
struct Field {
  explicit Field(bool withTweens) {
    Debug::SetStderr(false);
    for (int i = 0; i < kTweens; ++i) {
      GameObject* go = GameObject::Create("Coin");
      go->transform()->localPosition(Vector3(static_cast<float>(i), 0, 0));
      objects.push_back(go);
      if (withTweens) Start(go, i, 1e6f);
    }
  }

  void Start(GameObject* go, int i, float duration) {
    const Ease ease = static_cast<Ease>(i % Easing::kCount);
    switch (i % 4) {
      case 0:
      case 1: Tween::Scale(go, 1.3f, duration).SetEase(ease); break;
      case 2: Tween::Move(go, Vector3(0, 400, 0), duration).SetEase(ease).OnUpdate([this](const Vector3&) { ++steps; }); break;
      default: Tween::MoveY(go, 400, duration).SetEase(ease).SetRealTime(); break;
    }
  }

  World world;
  std::vector<GameObject*> objects;
  long steps = 0;
};

void BM_TweenPass2000(benchmark::State& state) {
  Field field(true);
  TweenSystem& system = TweenSystem::Current();
  uint64_t frame = 1;
  for (auto _ : state) system.Step(kFrame, kFrame, frame++);
  state.counters["tweens"] = static_cast<double>(system.ActiveCount());
  benchmark::DoNotOptimize(field.steps);
}
BENCHMARK(BM_TweenPass2000)->Unit(benchmark::kMicrosecond);

void BM_FrameWith2000Tweens(benchmark::State& state) {
  Field field(true);
  for (auto _ : state) field.world.Step(kFrame);
  state.counters["tweens"] = static_cast<double>(Tween::ActiveCount());
}
BENCHMARK(BM_FrameWith2000Tweens)->Unit(benchmark::kMicrosecond);

void BM_FrameWith2000ObjectsNoTweens(benchmark::State& state) {
  Field field(false);
  for (auto _ : state) field.world.Step(kFrame);
}
BENCHMARK(BM_FrameWith2000ObjectsNoTweens)->Unit(benchmark::kMicrosecond);

// Every tween lasts about 0.1 s and starts the next from its completion, so
// each frame about a sixth of them finish, are swept and are made anew.
struct Restarting : Field {
  Restarting() : Field(false) {
    for (int i = 0; i < kTweens; ++i) Go(i);
  }
  void Go(int i) {
    const float size = (i + generation++) % 2 ? 1.3f : 1.0f;
    Tween::Scale(objects[i], size, 0.1f + 0.0005f * static_cast<float>(i % 200)).OnComplete([this, i] { Go(i); });
  }
  int generation = 0;
};

void BM_FrameWith2000RestartingTweens(benchmark::State& state) {
  Restarting field;
  for (auto _ : state) field.world.Step(kFrame);
  state.counters["tweens"] = static_cast<double>(Tween::ActiveCount());
}
BENCHMARK(BM_FrameWith2000RestartingTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
