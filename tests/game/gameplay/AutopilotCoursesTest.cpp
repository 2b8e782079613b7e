// Every course, with the game's real content, driven to its finish without a
// failure: by the autopilot on the first vehicle fast enough for three stars
// (Easy and Hard), and by the human-pace driver in the time its star time is
// made of (every list, free courses too: the catalogue's star times are
// that driver's). The levels come in groups of five, one test case each, so
// ctest spreads them over the cores and each process reads the content only
// once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "game/content/CourseTimer.h"
#include "game/data/GameCatalogue.h"
#include "game/data/LevelsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "game/gameplay/Booster.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/VehicleController.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kGroupSize = 5;

struct CourseGroup {
  LevelType type = LevelType::EASY;
  int first = 0;  // position of the first level in its list
  std::vector<std::string> names;
};

void PrintTo(const CourseGroup& g, std::ostream* out) {
  *out << (g.names.empty() ? "none" : g.names.front() + " to " + g.names.back());
}

std::vector<CourseGroup> Levels(bool withFree) {
  GameCatalogue catalogue;
  std::string error;
  if (!GameCatalogue::LoadLevels(std::string(NITRO_SOURCE_ASSETS) + "/catalogue/levels.json", catalogue, error)) {
    return {CourseGroup{LevelType::EASY, -1, {"unreadable_catalogue"}}};
  }
  std::vector<CourseGroup> out;
  std::vector<std::pair<LevelType, const LevelsList*>> lists{{LevelType::EASY, &catalogue.easyLevels},
                                                              {LevelType::HARD, &catalogue.hardLevels}};
  if (withFree) lists.emplace_back(LevelType::FREE, &catalogue.freeLevels);
  for (auto [type, list] : lists) {
    for (int i = 0; i < list->Count(); ++i) {
      if (i % kGroupSize == 0) out.push_back({type, i, {}});
      out.back().names.push_back((*list)[i]->levelTemplate);
    }
  }
  return out;
}

std::string GroupName(const ::testing::TestParamInfo<CourseGroup>& info) {
  const CourseGroup& g = info.param;
  return g.names.front() + (g.names.size() > 1 ? "_to_" + g.names.back() : "");
}

class CourseDriveTest : public GameWorldTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(CourseTimer::Prepare(world, NITRO_SOURCE_ASSETS, error)) << error;
  }
  static const LevelsList& List(LevelType type) {
    const LevelsManager* levels = LevelsManager::Instance();
    return type == LevelType::EASY ? levels->easyLevels : type == LevelType::HARD ? levels->hardLevels : levels->freeLevels;
  }
  // Drives each level of `group` at `pace`; `check` looks at a finished run.
  void DriveGroup(const CourseGroup& group, Autopilot::Pace pace, const char* who,
                  const std::function<void(const LevelRef&, const CourseTimer::Result&)>& check) {
    ASSERT_GE(group.first, 0) << "assets/catalogue/levels.json cannot be read";
    for (int i = 0; i < static_cast<int>(group.names.size()); ++i) {
      const LevelRef level = List(group.type)[group.first + i];
      const CourseTimer::Result run = CourseTimer::Drive(world, level, group.type, pace);
      std::printf("%s: %s (target %.0f s)\n", who, run.Describe(level->levelTemplate).c_str(), level->starsTime);
      ASSERT_TRUE(run.finished) << run.Describe(level->levelTemplate);
      check(level, run);
    }
  }
};

class AutopilotCoursesTest : public CourseDriveTest, public ::testing::WithParamInterface<CourseGroup> {};

TEST_P(AutopilotCoursesTest, FinishWithThreeStars) {
  DriveGroup(GetParam(), Autopilot::Pace::Racer, "autopilot", [](const LevelRef& level, const CourseTimer::Result& run) {
    EXPECT_EQ(GameManager::Instance()->AchievedStars(), 3)
        << level->levelTemplate << ": the clock read " << run.clock << " s against a target of " << level->starsTime
        << " s";
  });
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotCoursesTest, ::testing::ValuesIn(Levels(false)), GroupName);

// NITRO pressed in the air of every stunt, at the launch's speed (over 40
// m/s on these two), keeps that speed: the car still clears each gap and
// finishes.
TEST_F(CourseDriveTest, ABoostPressedInAStuntStillLands) {
  for (int index : {4, 9}) {
    const LevelRef level = List(LevelType::HARD)[index];
    int presses = 0;
    float fastest = 0;
    bool held = false;
    const CourseTimer::Result run = CourseTimer::Drive(world, level, LevelType::HARD, Autopilot::Pace::Racer, [&] {
      VehicleController* vehicle = VehicleController::instance();
      Booster* booster = Booster::instance();
      auto* car = vehicle ? vehicle->GetComponent<CarController>() : nullptr;
      if (!car || !booster) return;
      if (vehicle->isInStuntView && !held && car->groundedWheels() == 0) {
        const Vector3 forward = car->transform()->forward();
        const float before = glm::dot(car->body()->velocity(), forward);
        booster->BoostPressed();
        const float after = glm::dot(car->body()->velocity(), forward);
        EXPECT_GE(after, before - 1e-3f) << level->levelTemplate << ": the boost took speed away";
        EXPECT_GE(after, 30 - 1e-3f);
        fastest = std::max(fastest, before);
        held = true;
        ++presses;
      } else if (!vehicle->isInStuntView && held) {
        booster->BoostReleased();
        held = false;
      }
    });
    ASSERT_TRUE(run.finished) << run.Describe(level->levelTemplate);
    EXPECT_GE(presses, 2) << level->levelTemplate;
    EXPECT_GT(fastest, 35) << level->levelTemplate << ": no press at stunt speed";
  }
}

// The committed star times are nitro-stars-time's output for the committed
// courses: a changed course, driver or car shows here until the tool is run.
class HumanPaceCoursesTest : public CourseDriveTest, public ::testing::WithParamInterface<CourseGroup> {};

TEST_P(HumanPaceCoursesTest, FinishAndTheStarTimeIsTheirs) {
  DriveGroup(GetParam(), Autopilot::Pace::Human, "human pace", [](const LevelRef& level, const CourseTimer::Result& run) {
    EXPECT_EQ(level->starsTime, CourseTimer::StarsTime(run.clock))
        << level->levelTemplate << ": run nitro-stars-time after changing a course";
    EXPECT_EQ(GameManager::Instance()->AchievedStars(), 3) << level->levelTemplate;
  });
}

INSTANTIATE_TEST_SUITE_P(Levels, HumanPaceCoursesTest, ::testing::ValuesIn(Levels(true)), GroupName);

}  // namespace
