// Two whole headless runs of a Hard course with one seed, the autopilot
// driving, each in a world and a store of its own: they must end on the
// same frame, with the car in the same pose, and leave the same store.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/platform/ads/AdSimulator.h"
#include "engine/render/RenderPipeline.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PrefsStore.h"
#include "game/content/GameContent.h"
#include "game/content/GamePlayScene.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameCatalogue.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/GameManager.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

struct Outcome {
  uint64_t finishFrame = 0;
  Vector3 position{0};
  Quaternion rotation{1, 0, 0, 0};
  float clock = 0;
  std::vector<std::string> store;  // "key type value", by key
};

std::vector<std::string> StoreRows(const fs::path& file) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key || ' ' || type || ' ' || value FROM prefs ORDER BY key", -1, &st,
                           nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return rows;
}

// One run as the game's --headless --level hard:N --autopilot --seed S makes
// it; with `samples` its sounds are mixed into samples as a test's world does.
Outcome DriveHardRun(int hardLevel, uint32_t seed, const fs::path& dataDir, bool samples) {
  Outcome out;
  auto store = PrefsStore::Open(dataDir);
  PlayerPrefs::Use(store.get());
  {
    World world;
    world.random().Seed(seed);
    world.Subsystem<RenderPipeline>().drawsCameras(false);
    world.Subsystem<AudioMixer>().makesHeadlessSamples(samples);
    AdSimulationSettings ads = AdSimulationSettings::ForMode(AdSimulationSettings::Mode::Test);
    ads.clock = AdClock::Stepped;
    ads.seed = seed;
    world.Subsystem<AdSimulator>().Configure(ads);
    std::string error;
    EXPECT_TRUE(GameContent::Register(NITRO_SOURCE_ASSETS, error)) << error;
    world.LoadScene(GameContent::kFirstScene);
    world.FlushSceneLoad();
    world.StepFrames(1);
    const LevelRef level = GameCatalogue::Current().hardLevels.At(hardLevel - 1);
    EXPECT_NE(level, nullptr);
    if (!level) return out;
    LevelsManager::Instance()->currentSelectedLevel = level;
    AppDataManager::Instance()->currentGameMode = LevelType::HARD;
    Autopilot::Engage(true);
    world.LoadScene(GamePlayScene::kName);
    world.StepFrames(2);
    const Ref<GameManager> run(GameManager::Instance());
    // The count-in holds the clock (and the autopilot) for its 3-2-1.
    for (int i = 0; i < 600 && run && run->isPaused; ++i) world.StepFrames(1);
    const int limit = static_cast<int>((level->starsTime * 2 + 60) * 60);
    for (int i = 0; i < limit && run && !run->isLevelComplete && !run->isPaused; ++i) world.StepFrames(1);
    EXPECT_TRUE(run && run->isLevelComplete) << "the run did not finish";
    if (!run || !run->vehicle) return out;
    out.finishFrame = Time::frameCount();
    out.position = run->vehicle->transform()->position();
    out.rotation = run->vehicle->transform()->rotation();
    out.clock = run->timer;
    // The win screen stores the time and stars and pays the coins meanwhile.
    world.StepFrames(6 * 60);
    Autopilot::Engage(false);
  }
  PlayerPrefs::Use(nullptr);
  store.reset();
  out.store = StoreRows(dataDir / "prefs.sqlite");
  return out;
}

}  // namespace

TEST(WholeRunDeterminismTest, TwoRunsOfAHardCourseWithOneSeedEndAlike) {
  Debug::SetStderr(false);
  const fs::path root = fs::temp_directory_path() / ("nitro_determinism_" + std::to_string(getpid()));
  fs::remove_all(root);
  // Sounds mixed or only timed: nothing the run does may depend on the samples.
  const Outcome a = DriveHardRun(3, 11, root / "a", true);
  const Outcome b = DriveHardRun(3, 11, root / "b", false);
  Debug::SetStderr(true);
  ASSERT_GT(a.finishFrame, 0u);
  EXPECT_EQ(a.finishFrame, b.finishFrame);
  EXPECT_EQ(a.clock, b.clock);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a.position[i], b.position[i]) << "axis " << i;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.rotation[i], b.rotation[i]) << "component " << i;
  EXPECT_FALSE(a.store.empty());
  EXPECT_EQ(a.store, b.store);
  fs::remove_all(root);
}
