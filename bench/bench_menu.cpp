// The menu scene's own costs, on the shipped layouts and catalogues:
// rebuilding the level select's pages (all 30 Easy levels: scroll view,
// pages, buttons with their locks, times and stars) and the avatar list
// (all 16 tiles), and one whole headless menu frame with the level select
// open and the top bar's coin counter running (canvas pass, events,
// tweens). Goals: 2 ms per rebuild and 0.5 ms per frame, median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/platform/ads/AdSimulator.h"
#include "engine/render/RenderPipeline.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PrefsStore.h"
#include "game/content/GameContent.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/framework/GUIManager.h"
#include "game/screens/Screen_LevelSelect.h"
#include "game/screens/UI_AvatarSelection.h"

namespace {

using namespace engine;
using namespace game;

// The real menu scene, headless, on an in-memory store of a player half
// way up the Easy ladder.
struct Menu {
  Menu() {
    Debug::SetStderr(false);
    store = PrefsStore::InMemory();
    PlayerPrefs::Use(store.get());
    world = std::make_unique<World>();
    world->Subsystem<RenderPipeline>().drawsCameras(false);
    AdSimulationSettings ads = AdSimulationSettings::ForMode(AdSimulationSettings::Mode::Off);
    ads.clock = AdClock::Stepped;
    world->Subsystem<AdSimulator>().Configure(ads);
    std::string error;
    if (!GameContent::Register(NITRO_SOURCE_ASSETS, error)) {
      this->error = error;
      return;
    }
    world->LoadScene(GameContent::kFirstScene);
    world->FlushSceneLoad();
    world->StepFrames(2);
    LevelsManager* levels = LevelsManager::Instance();
    for (int i = 0; i < 15; ++i) {
      levels->UnlockAndSetNextLevel(levels->easyLevels[i].get());
      levels->SetLevelTime(levels->easyLevels[i].get(), 40.0f + static_cast<float>(i));
      levels->SetLevelStarsAchieved(levels->easyLevels[i].get(), 1 + i % 3);
    }
  }
  ~Menu() {
    world.reset();
    PlayerPrefs::Use(nullptr);
  }
  template <typename T>
  T* Open(KTScreenName name) {
    GUIManager::Instance()->OpenScreenExplicitly(name);
    world->StepFrames(2);
    GameObject* panel = GUIManager::Instance()->CURRENTPANEL();
    return panel ? panel->GetComponent<T>() : nullptr;
  }

  std::unique_ptr<PrefsStore> store;
  std::unique_ptr<World> world;
  std::string error;
};

void Median(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// Times `fn` alone; `between` (untimed) lets the frame free what it queued.
template <typename Fn, typename Between>
void TimeEach(benchmark::State& state, Fn&& fn, Between&& between) {
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    between();
    state.ResumeTiming();
  }
  Median(state, ms);
}

void BM_LevelSelectPages(benchmark::State& state) {
  Menu menu;
  auto* screen = menu.error.empty() ? menu.Open<Screen_LevelSelect>(KTScreenName::LevelSelect) : nullptr;
  if (!screen) {
    state.SkipWithError(menu.error.empty() ? "no level select in the menu scene" : menu.error.c_str());
    return;
  }
  TimeEach(state, [&] { screen->CreateLevelPages(); }, [&] { menu.world->StepFrames(1); });
  state.counters["levels"] = static_cast<double>(screen->levels.Count());
}
BENCHMARK(BM_LevelSelectPages)->Unit(benchmark::kMillisecond);

void BM_AvatarList(benchmark::State& state) {
  Menu menu;
  auto* screen = menu.error.empty() ? menu.Open<UI_AvatarSelection>(KTScreenName::Avatar) : nullptr;
  if (!screen) {
    state.SkipWithError(menu.error.empty() ? "no avatar screen in the menu scene" : menu.error.c_str());
    return;
  }
  TimeEach(state, [&] { screen->RefreshAvatars(); }, [&] { menu.world->StepFrames(1); });
  state.counters["avatars"] = static_cast<double>(screen->avatarObjects.size());
}
BENCHMARK(BM_AvatarList)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
  Menu menu;
  if (!menu.error.empty() || !menu.Open<Screen_LevelSelect>(KTScreenName::LevelSelect)) {
    state.SkipWithError(menu.error.empty() ? "no level select in the menu scene" : menu.error.c_str());
    return;
  }
  int frame = 0;
  TimeEach(
      state,
      [&] {
        // Every second a new count starts, so the counter always runs.
        if (frame++ % 60 == 0) AppDataManager::Instance()->AddCoins(1250);
        menu.world->StepFrames(1);
      },
      [] {});
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
