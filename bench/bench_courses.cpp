// Start-up and build costs of the courses. Goals: reading and checking the
// files and fields of all 45 shipped courses (what start-up does) at most
// 80 ms; building the largest course at most 40 ms. The drivability check of
// all 45, which the tests run, is measured beside them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "game/content/course/CourseCatalogue.h"
#include "game/content/course/CourseLoader.h"
#include "game/data/GameCatalogue.h"

namespace {

// Times the loading of course data and the building of one course from it. Both paths first read
// the level catalogue, then hand it to CourseCatalogue::Load; the build path goes on to turn the
// course with the most pieces into a prefab. Each iteration is also timed by hand, and the median
// of those times is reported beside the library's mean.
const std::filesystem::path kAssets = NITRO_SOURCE_ASSETS;

game::GameCatalogue Levels(benchmark::State& state) {
  game::GameCatalogue levels;
  std::string error;
  if (!game::GameCatalogue::LoadLevels(kAssets / "catalogue" / "levels.json", levels, error)) {
    state.SkipWithError(error.c_str());
  }
  return levels;
}

// The level catalogue is read once before the loop, so its cost is in neither figure. With
// drivable true the same load also runs the drivability check, so the gap between the two
// benchmarks is the price of that check.
void LoadAll(benchmark::State& state, bool drivable) {
  engine::Debug::SetStderr(false);
  const game::GameCatalogue levels = Levels(state);
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<const game::CourseData>> courses;
    std::string error;
    if (!game::CourseCatalogue::Load(kAssets, levels, courses, error, drivable)) state.SkipWithError(error.c_str());
    // The clock is read while courses is still alive, so freeing the loaded data counts in the
    // library's time but not in median_ms.
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.counters["courses"] = static_cast<double>(courses.size());
  }
  std::sort(ms.begin(), ms.end());
  // Needs the sorted order. An even count takes the upper of the two middle values: 10 samples
  // give ms[5], the sixth smallest.
  if (!ms.empty()) state.counters["median_ms"] = ms[ms.size() / 2];
}
void BM_StartUpLoadAllCourses(benchmark::State& state) { LoadAll(state, false); }
BENCHMARK(BM_StartUpLoadAllCourses)->Unit(benchmark::kMillisecond);
void BM_CheckAllCoursesDrivable(benchmark::State& state) { LoadAll(state, true); }
BENCHMARK(BM_CheckAllCoursesDrivable)->Unit(benchmark::kMillisecond);

// The course with the most pieces, built and thrown away.
void BM_BuildLargestCourse(benchmark::State& state) {
  engine::Debug::SetStderr(false);
  const game::GameCatalogue levels = Levels(state);
  std::vector<std::shared_ptr<const game::CourseData>> courses;
  std::string error;
  if (!game::CourseCatalogue::Load(kAssets, levels, courses, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const auto largest = *std::max_element(courses.begin(), courses.end(),
                                         [](const auto& a, const auto& b) { return a->pieces.size() < b->pieces.size(); });
  const engine::Prefab prefab = game::CourseCatalogue::MakePrefab(largest);
  engine::World world;
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine::GameObject* root = engine::Instantiate(prefab);
    // Only Instantiate lies between the two clock readings. Counting the transforms, Destroy and
    // the frame after it add to the library's time per iteration, so judge the build goal by
    // median_ms.
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.counters["objects"] = static_cast<double>(root->GetComponentsInChildren<engine::Transform>(true).size());
    engine::Destroy(root);
    world.StepFrames(1);
  }
  state.SetLabel(largest->name + ", " + std::to_string(largest->pieces.size()) + " pieces");
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) state.counters["median_ms"] = ms[ms.size() / 2];
}
BENCHMARK(BM_BuildLargestCourse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
