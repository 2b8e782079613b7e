// Every Easy and Hard course, with the game's real content, is driven to its
// finish by the autopilot on the first vehicle, without a failure, and fast
// enough for three stars: the catalogue's target times are the autopilot's.
// The levels come in groups of five, one test case each, so ctest spreads
// them over the cores and each process reads the content only once.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/ads/AdSimulator.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "game/content/GameContent.h"
#include "game/content/GamePlayScene.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameCatalogue.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/GameManager.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kGroupSize = 5;

struct CourseGroup {
  LevelType type = LevelType::EASY;
  int first = 0;  // position of the first level in its ladder
  std::vector<std::string> names;
};

void PrintTo(const CourseGroup& g, std::ostream* out) {
  *out << (g.names.empty() ? "none" : g.names.front() + " to " + g.names.back());
}

std::vector<CourseGroup> EasyAndHardLevels() {
  GameCatalogue catalogue;
  std::string error;
  if (!GameCatalogue::LoadLevels(std::string(NITRO_SOURCE_ASSETS) + "/catalogue/levels.json", catalogue, error)) {
    return {CourseGroup{LevelType::EASY, -1, {"unreadable_catalogue"}}};
  }
  std::vector<CourseGroup> out;
  for (auto [type, ladder] : {std::pair{LevelType::EASY, &catalogue.easyLevels},
                              std::pair{LevelType::HARD, &catalogue.hardLevels}}) {
    for (int i = 0; i < ladder->Count(); ++i) {
      if (i % kGroupSize == 0) out.push_back({type, i, {}});
      out.back().names.push_back((*ladder)[i]->levelTemplate);
    }
  }
  return out;
}

class AutopilotCoursesTest : public GameWorldTest, public ::testing::WithParamInterface<CourseGroup> {
 protected:
  AutopilotCoursesTest() {
    // One fixed step a frame: the driving is the same, the frame's other
    // passes run a little less often than at the game's 60 a second.
    world.headlessFrameTime(0.02);
    AdSimulationSettings ads = AdSimulationSettings::ForMode(AdSimulationSettings::Mode::Off);
    ads.clock = AdClock::Synchronous;
    world.Subsystem<AdSimulator>().Configure(ads);
  }

  // One run of `level`, from a fresh gameplay scene to the finish.
  void Drive(const LevelRef& level, LevelType type) {
    const std::string& name = level->levelTemplate;
    LevelsManager::Instance()->currentSelectedLevel = level;
    AppDataManager::Instance()->currentGameMode = type;
    world.LoadScene(GamePlayScene::kName);
    Frames(2);  // loaded at the end of the first, set up in the second
    // A revive would replace the run: the reference then reads as none.
    const Ref<GameManager> run(GameManager::Instance());
    ASSERT_TRUE(run);
    ASSERT_NE(run->vehicle.Get(), nullptr) << name << ": no vehicle in the run";
    // Nobody looks: drawing the frames would cost most of the test's time.
    for (Camera* camera : FindObjectsOfType<Camera>(true)) camera->enabled(false);

    // The count-in holds the clock (and the autopilot) for its 3-2-1.
    for (int i = 0; i < 300 && run && run->isPaused; ++i) Frames(1);
    const int limit = static_cast<int>((level->starsTime * 2 + 60) / 0.02f);
    int frames = 0;
    while (frames < limit && run && !run->isLevelComplete && !run->isPaused) {
      Frames(1);
      ++frames;
    }
    ASSERT_TRUE(run) << name << ": the run was replaced by another";
    const Vector3 at = run->vehicle->transform()->position();
    const std::string where = " after " + std::to_string(frames / 50) + " s at (" + std::to_string(at.x) + ", " +
                              std::to_string(at.y) + ", " + std::to_string(at.z) + ")";
    ASSERT_FALSE(run->isPaused) << name << ": failed" << where;
    ASSERT_TRUE(run->isLevelComplete) << name << ": not finished" << where;
    std::printf("autopilot: %s finished with the clock at %.0f s (target %.0f s)\n", name.c_str(), run->timer,
                level->starsTime);
    EXPECT_EQ(run->AchievedStars(), 3) << name << ": the clock read " << run->timer << " s against a target of "
                                       << level->starsTime << " s";
  }
};

TEST_P(AutopilotCoursesTest, FinishWithThreeStars) {
  const CourseGroup& group = GetParam();
  ASSERT_GE(group.first, 0) << "assets/catalogue/levels.json cannot be read";
  std::string error;
  ASSERT_TRUE(GameContent::Register(NITRO_SOURCE_ASSETS, error)) << error;
  // Sound and music off, as a player may have them: nobody listens either.
  PlayerPrefs::SetFloat("SOUND_VOLUME", 0);
  PlayerPrefs::SetFloat("MUSIC_VOLUME", 0);
  world.LoadScene(GameContent::kFirstScene);
  world.FlushSceneLoad();
  Frames(1);
  LevelsManager* levels = LevelsManager::Instance();
  ASSERT_NE(levels, nullptr);
  Autopilot::Engage(true);
  const LevelsList& ladder = group.type == LevelType::EASY ? levels->easyLevels : levels->hardLevels;
  for (int i = 0; i < static_cast<int>(group.names.size()); ++i) {
    const LevelRef level = ladder[group.first + i];
    ASSERT_NE(level, nullptr);
    Drive(level, group.type);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotCoursesTest, ::testing::ValuesIn(EasyAndHardLevels()),
                         [](const ::testing::TestParamInfo<CourseGroup>& info) {
                           const CourseGroup& g = info.param;
                           return g.names.front() + (g.names.size() > 1 ? "_to_" + g.names.back() : "");
                         });

}  // namespace
