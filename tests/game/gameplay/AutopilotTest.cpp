/*
 * Puts the autopilot on a small course with one bend and checks its driving, its on/off switch and
 * its script command. SetUp registers the course, starts a run on it and then gives the autopilot
 * its line and places a finish zone, which needs the run's scene to exist. The switch is static
 * and outlives a scene load, so TearDown turns it off for the next test.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "LevelRunWorld.h"
#include "engine/core/ScriptRunner.h"

using namespace engine;
using namespace game;
using runtest::LevelRunTest;

namespace {

constexpr const char* kBendCourse = "test_autopilot_bend";

// A 300 m square of flat ground: 80 m straight on from the start, a right
// turn of 25 m radius, then 70 m on to the finish.
GameObject* BuildBendCourse() {
  GameObject* root = GameObject::Create("BendCourse");
  GameObject::Create("Start", root->transform());
  GameObject::Create("FinishView", root->transform())->transform()->position({0, 10, -10});
  GameObject* ground = GameObject::Create("Ground", root->transform());
  // The box is 1 m high with its centre at -0.5, which puts the surface at y = 0. It reaches from
  // x -100 to 200 and from z -50 to 250, so the whole line lies on it.
  ground->transform()->position({50, -0.5f, 100});
  ground->AddComponent<BoxCollider>()->size({300, 1, 300});
  return root;
}

std::vector<Autopilot::Waypoint> BendLine() {
  std::vector<Autopilot::Waypoint> line;
  for (float z = 0; z < 80; z += 10) line.push_back({{0, 0, z}, 120});
  // Ten points, 10 degrees apart, on a circle round (25, 80). The first is (0, 80), where the
  // straight ends, and the last is (25, 105), where the second straight begins.
  for (int i = 0; i <= 9; ++i) {
    const float a = static_cast<float>(i) / 9 * 1.5707963f;
    line.push_back({{25 - 25 * std::cos(a), 0, 80 + 25 * std::sin(a)}, 120});
  }
  for (float x = 35; x <= 95; x += 10) line.push_back({{x, 0, 105}, 120});
  return line;
}

class AutopilotTest : public LevelRunTest {
 protected:
  void SetUp() override {
    Prefab::Register(Prefab(kBendCourse, BuildBendCourse));
    Managers();
    // The level is copied because the next line changes its template; the entry in the shared
    // ladder keeps its own.
    auto level = std::make_shared<Level>(*levels->easyLevels[0]);
    level->levelTemplate = kBendCourse;
    Play(level);
    autopilot->waypoints = BendLine();
    finish = Zone("Finish", {95, 1, 105}, {4, 6, 20});
  }
  void TearDown() override { Autopilot::Engage(false); }

  GameObject* finish = nullptr;
};

TEST_F(AutopilotTest, DrivesTheLineRoundTheBendToTheFinish) {
  Autopilot::Engage(true);
  float fastest = 0;
  bool braked = false, boosted = false;
  // The limit of 2000 frames ends the loop if the car never arrives, and the check after it then
  // fails.
  for (int i = 0; i < 40 * 50 && !run()->isLevelComplete; ++i) {
    Frames(1);
    fastest = std::max(fastest, carController()->speed());
    braked = braked || autopilot->lastInput().brake > 0;
    boosted = boosted || autopilot->lastInput().boost;
    // Never far off the line.
    const Vector3 p = car()->transform()->position();
    // Before the bend the distance is measured from x = 0, after it from z = 105. Inside the bend
    // it counts as 0, so corner cutting there is not measured.
    const float off = p.z < 80 ? std::fabs(p.x) : p.x > 25 ? std::fabs(p.z - 105) : 0;
    ASSERT_LT(off, 6.0f) << "at " << p.x << ", " << p.z;
  }
  EXPECT_TRUE(run()->isLevelComplete);
  EXPECT_TRUE(carController()->externalController);
  EXPECT_GT(fastest, 50);
  EXPECT_TRUE(braked);
  EXPECT_LT(run()->timer, 25);
  (void)boosted;
}

TEST_F(AutopilotTest, DrivesOnlyWhileTheRunIsRunning) {
  Autopilot::Engage(true);
  run()->PauseGame();
  Wait(1);
  // A pause stops the throttle but does not hand the car back: the autopilot stays its controller.
  EXPECT_TRUE(carController()->externalController);
  EXPECT_EQ(autopilot->lastInput().throttle, 0);
  EXPECT_LT(carController()->speed(), 1);
  run()->ResumeGame();
  Wait(1);
  EXPECT_EQ(autopilot->lastInput().throttle, 1);
  EXPECT_GT(carController()->speed(), 10);
}

TEST_F(AutopilotTest, SwitchedOffItHandsTheCarBackToThePlayer) {
  Autopilot::Engage(true);
  Wait(1);
  ASSERT_TRUE(carController()->externalController);
  EXPECT_EQ(run()->chaseCamera->followed(), carController());
  Autopilot::Engage(false);
  Frames(2);
  EXPECT_FALSE(carController()->externalController);
  // The camera's target is empty after the hand-over, yet followed() still gives the car.
  EXPECT_FALSE(run()->chaseCamera->target);
  EXPECT_EQ(run()->chaseCamera->followed(), carController());
}

TEST_F(AutopilotTest, TheSwitchOutlivesSceneLoads) {
  Autopilot::Engage(true);
  Play(levels->currentSelectedLevel);
  // The line is set again after the reload, as SetUp does after its own Play.
  autopilot->waypoints = BendLine();
  Wait(1);
  EXPECT_TRUE(Autopilot::Engaged());
  EXPECT_TRUE(carController()->externalController);
}

TEST_F(AutopilotTest, TheScriptCommandFlipsTheSwitch) {
  Autopilot::RegisterScriptCommands();
  struct Case {
    const char* text;
    bool on;
    Autopilot::Pace pace;
  };
  // The order matters: "on" runs after "human", so it must also bring the pace back to Racer, and
  // "off" starts from a switch that is on.
  for (const Case& c : {Case{"autopilot human\n", true, Autopilot::Pace::Human},
                        Case{"autopilot on\n", true, Autopilot::Pace::Racer},
                        Case{"autopilot off\n", false, Autopilot::Pace::Racer}}) {
    ScriptRunner runner;
    runner.LoadText(c.text, "test.script");
    EXPECT_EQ(runner.Advance(), ScriptRunner::State::Finished);
    EXPECT_EQ(Autopilot::Engaged(), c.on) << c.text;
    EXPECT_EQ(Autopilot::CurrentPace(), c.pace) << c.text;
  }
  // A missing word, an unknown word and one word too many all end in the same message, with the
  // script's name and line in front.
  for (const char* bad : {"autopilot\n", "autopilot maybe\n", "autopilot on off\n"}) {
    ScriptRunner runner;
    runner.LoadText(bad, "test.script");
    EXPECT_EQ(runner.Advance(), ScriptRunner::State::Failed) << bad;
    EXPECT_THAT(runner.failure(), ::testing::HasSubstr("test.script:1: malformed command, expected: autopilot on|off"));
  }
}

}  // namespace
