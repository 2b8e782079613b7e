// One whole run of the game's longest course (the longest driving line of
// the Easy and Hard ladders), headless at the game's 1/60 s frames, driven
// from start to finish by the autopilot on the first vehicle: the real
// content, the menu scene for the managers, then the gameplay scene with its
// cameras (undrawn, as in every headless run), effects and screens, as
// `nitro-ramps --headless --autopilot --level ...` plays it.
//
// Goals: at least 500 simulated seconds per wall second, and at most 150 MB
// of peak memory for the whole process.
//
//   bench_run                    the longest course
//   bench_run --level hard:N     another level (easy:N, hard:N, from 1)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/ads/AdSimulator.h"
#include "engine/render/RenderPipeline.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PrefsStore.h"
#include "game/content/GameContent.h"
#include "game/content/GamePlayScene.h"
#include "game/content/course/CourseData.h"
#include "game/content/course/CourseLoader.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameCatalogue.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/GameManager.h"

namespace {

using namespace engine;
using namespace game;

constexpr double kSpeedGoal = 500;  // simulated seconds per wall second
constexpr double kMemoryGoalMb = 150;
// A run that has not finished by then has gone wrong.
constexpr double kGiveUpSeconds = 600;

double PeakMemoryMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Metres of a level's driving line, from its course file (building the
// course would cost what is measured here).
float CourseLength(const Level& level) {
  CourseData course;
  std::string error;
  return CourseLoader::Load(std::string(NITRO_SOURCE_ASSETS) + "/courses", level.levelTemplate, course, error)
             ? course.Length()
             : 0.0f;
}

// "hard:3" -> the third Hard level; empty -> the longest Easy or Hard one.
LevelRef Choose(const GameCatalogue& catalogue, const std::string& choice, std::string& error) {
  if (!choice.empty()) {
    const size_t colon = choice.find(':');
    const std::string list = choice.substr(0, colon);
    const int n = colon == std::string::npos ? 0 : std::atoi(choice.c_str() + colon + 1);
    const LevelsList* levels = list == "easy" ? &catalogue.easyLevels : list == "hard" ? &catalogue.hardLevels : nullptr;
    if (!levels || !levels->At(n - 1)) error = "--level takes easy:N or hard:N, got '" + choice + "'";
    return levels ? levels->At(n - 1) : nullptr;
  }
  LevelRef longest;
  float best = -1;
  for (const LevelsList* levels : {&catalogue.easyLevels, &catalogue.hardLevels}) {
    for (const LevelRef& level : *levels) {
      if (const float length = CourseLength(*level); length > best) {
        best = length;
        longest = level;
      }
    }
  }
  if (!longest) error = "the catalogue has no Easy or Hard level";
  return longest;
}

}  // namespace

int main(int argc, char** argv) {
  std::string choice;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--level") choice = argv[i + 1];
  }
  Debug::SetStderr(false);
  auto store = PrefsStore::InMemory();
  PlayerPrefs::Use(store.get());
  int status = 0;
  {
    World world;
    // As the game's --headless mode runs: nobody watches or listens, nothing
    // is drawn and no samples are made.
    world.Subsystem<RenderPipeline>().drawsCameras(false);
    world.Subsystem<AudioMixer>().makesHeadlessSamples(false);
    // The simulated ad networks answer as in a headless game, on its frames.
    AdSimulationSettings ads = AdSimulationSettings::ForMode(AdSimulationSettings::Mode::Test);
    ads.clock = AdClock::Stepped;
    world.Subsystem<AdSimulator>().Configure(ads);
    std::string error;
    if (!GameContent::Register(NITRO_SOURCE_ASSETS, error)) {
      std::fprintf(stderr, "bench_run: %s\n", error.c_str());
      return 2;
    }
    const LevelRef level = Choose(GameCatalogue::Current(), choice, error);
    if (!level) {
      std::fprintf(stderr, "bench_run: %s\n", error.c_str());
      return 2;
    }
    world.LoadScene(GameContent::kFirstScene);
    world.FlushSceneLoad();
    world.StepFrames(1);  // the managers set themselves up
    LevelsManager::Instance()->currentSelectedLevel = level;
    AppDataManager::Instance()->currentGameMode = level->type;
    Autopilot::Engage(true);
    world.LoadScene(GamePlayScene::kName);
    world.StepFrames(1);  // the gameplay scene replaces the menu

    const double simulatedBefore = Time::timeAsDouble();
    const auto started = std::chrono::steady_clock::now();
    // A revive would replace the run: the reference then reads as none.
    const Ref<GameManager> run(GameManager::Instance());
    // The count-in comes first, clock held: a part of every run.
    while (run && run->isPaused && !run->isLevelComplete && Time::timeAsDouble() - simulatedBefore < 10) {
      world.StepFrames(1);
    }
    while (run && !run->isLevelComplete && !run->isPaused && Time::timeAsDouble() - simulatedBefore < kGiveUpSeconds) {
      world.StepFrames(1);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double simulated = Time::timeAsDouble() - simulatedBefore;
    const double speed = simulated / std::max(wall, 1e-9);
    const double memory = PeakMemoryMb();
    const bool won = run && run->isLevelComplete;

    std::printf("bench_run: %s, %.0f m of driving line, %s with the clock at %.0f s\n", level->levelTemplate.c_str(),
                CourseLength(*level), won ? "finished" : run && run->isPaused ? "FAILED" : "NOT FINISHED",
                run ? run->timer : 0.0f);
    std::printf("  simulated %.1f s in %.3f s of wall time: %.0fx real time (goal >= %.0fx) %s\n", simulated, wall,
                speed, kSpeedGoal, speed >= kSpeedGoal ? "met" : "MISSED");
    std::printf("  peak memory %.1f MB (goal <= %.0f MB) %s\n", memory, kMemoryGoalMb,
                memory <= kMemoryGoalMb ? "met" : "MISSED");
    if (!won || speed < kSpeedGoal || memory > kMemoryGoalMb) status = 1;
  }
  PlayerPrefs::Use(nullptr);
  return status;
}
