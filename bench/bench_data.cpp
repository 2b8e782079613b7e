// Start-up and level-select costs of the game data. Goals: reading and
// checking the three shipped catalogues at most 5 ms; the progress reads of
// one level-select build (unlock flag, best time and stars of all 30 Easy
// levels, straight from the store file, uncached) at most 3 ms at the median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PrefsStore.h"
#include "engine/store/TempDir.h"
#include "game/data/GameCatalogue.h"
#include "game/data/LevelsManager.h"

namespace {

void Median(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

template <typename Fn>
void TimeEach(benchmark::State& state, Fn&& fn) {
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  Median(state, ms);
}

void BM_LoadCatalogues(benchmark::State& state) {
  TimeEach(state, [&] {
    game::GameCatalogue catalogue;
    std::string error;
    if (!game::GameCatalogue::Load(NITRO_SOURCE_ASSETS, catalogue, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(catalogue.avatars.data());
  });
}
BENCHMARK(BM_LoadCatalogues)->Unit(benchmark::kMillisecond);

void BM_LevelSelectProgressReads(benchmark::State& state) {
  engine::Debug::SetStderr(false);
  nitro_test::TempDir dir("nitro-bench-data");
  auto store = engine::PrefsStore::Open(dir.Path());
  engine::PlayerPrefs::Use(store.get());
  game::GameCatalogue catalogue;
  std::string error;
  if (!game::GameCatalogue::Load(NITRO_SOURCE_ASSETS, catalogue, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    engine::World world;
    auto* levels = engine::GameObject::Create("LevelsManager")->AddComponent<game::LevelsManager>();
    levels->easyLevels = catalogue.easyLevels;
    // A player half way up the ladder.
    for (int i = 0; i < 15; ++i) {
      levels->UnlockAndSetNextLevel(levels->easyLevels[i].get());
      levels->SetLevelTime(levels->easyLevels[i].get(), 40.0f + static_cast<float>(i));
      levels->SetLevelStarsAchieved(levels->easyLevels[i].get(), 1 + i % 3);
    }
    TimeEach(state, [&] {
      int sum = 0;
      for (const game::LevelRef& level : levels->easyLevels) {
        sum += levels->IsLevelUnlocked(level.get()) + levels->GetLevelStarsAchieved(level.get());
        benchmark::DoNotOptimize(levels->GetLevelTime(level.get()));
      }
      benchmark::DoNotOptimize(sum);
    });
  }
  engine::PlayerPrefs::Use(nullptr);
}
BENCHMARK(BM_LevelSelectProgressReads)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
