/*
 * Steps a runner frame by frame and follows its speed and its world z. While speed is below 1, a
 * frame first adds acceleration times frame time, then moves the runner by the whole new speed.
 * Speed is therefore a distance per frame, and only its growth depends on the clock.
 */
#include "game/gameplay/Runner.h"

#include <gtest/gtest.h>

#include "SceneryTest.h"

using namespace engine;
using namespace game;

namespace {

class RunnerTest : public SceneryTest {
 protected:
  Runner* MakeRunner(Vector3 at = {0, 0, 0}, Quaternion facing = IdentityRotation()) {
    GameObject* go = GameObject::Create("Runner");
    go->transform()->SetPositionAndRotation(at, facing);
    return go->AddComponent<Runner>();
  }
};

TEST_F(RunnerTest, EachFrameAcceleratesFirstThenStepsAlongTheWorldForwardAxis) {
  constexpr float dt = 1.0f / 60.0f;
  struct Case {
    const char* what;
    float speed;
    float acceleration;
    float firstStep;
  };
  // The limit is tested before adding, so speeds of 1 and 3 ignore an acceleration of 5. Braking
  // gives 0.5 - 6/60 = 0.4, and that reduced speed is already the first step.
  const Case cases[] = {
      {"defaults", 0.01f, 1, 0.01f + dt},
      {"no acceleration", 0.01f, 0, 0.01f},
      {"already at 1", 1, 5, 1},
      {"past 1", 3, 5, 3},
      {"braking", 0.5f, -6, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Turned and tilted: the step still runs along world +Z.
    Runner* runner = MakeRunner({5, 2, -3}, EulerDegrees(20, 90, 0));
    runner->speed = c.speed;
    runner->acceleration = c.acceleration;
    Frames(1);
    const Vector3 p = runner->transform()->position();
    EXPECT_NEAR(p.z, -3 + c.firstStep, 1e-5f);
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_NEAR(runner->speed, c.firstStep, 1e-6f);
    Destroy(runner->gameObject());
    Frames(1);
  }
}

TEST_F(RunnerTest, TheStepGrowsUntilItFirstReachesOneAndThenStays) {
  Runner* runner = MakeRunner();
  float previous = runner->speed;
  int frames = 0;
  // The frame cap ends the loop if the speed ever stops growing.
  while (runner->speed < 1 && frames < 1000) {
    Frames(1);
    ++frames;
    EXPECT_GT(runner->speed, previous);
    previous = runner->speed;
  }
  // 0.99 of growth at 1/60 per frame: the 60th frame passes 1.
  EXPECT_EQ(frames, 60);
  // The last addition is not cut back to 1: 0.01 + 60/60 leaves the speed near 1.01, and it stays
  // there.
  const float top = runner->speed;
  EXPECT_GE(top, 1.0f);
  const float z = runner->transform()->position().z;
  Frames(10);
  EXPECT_EQ(runner->speed, top);
  EXPECT_NEAR(runner->transform()->position().z, z + 10 * top, 1e-3f);
}

TEST_F(RunnerTest, AStillClockHoldsTheSpeedButNotThePerFrameStep) {
  Runner* runner = MakeRunner();
  Frames(1);
  const float speed = runner->speed;
  const float z = runner->transform()->position().z;
  Time::timeScale(0);
  Frames(4);
  EXPECT_EQ(runner->speed, speed);
  // With the clock stopped the frame time is zero, so speed gains nothing, but the step has no
  // time factor and four frames still move the runner four full steps.
  EXPECT_NEAR(runner->transform()->position().z, z + 4 * speed, 1e-5f);
}

}  // namespace
