#include <gtest/gtest.h>

#include "TestWorld.h"
#include "game/framework/RealTime.h"

using namespace engine;
using game::RealTime;

TEST_F(WorldTest, RealTimeKeepsRunningWhileTheGameIsPaused) {
  Frames(30);
  const float realBefore = RealTime::time();
  const float gameBefore = Time::time();
  Time::timeScale(0);
  Frames(60);
  EXPECT_NEAR(RealTime::time() - realBefore, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(RealTime::deltaTime(), 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(Time::time(), gameBefore);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);

  Time::timeScale(2);
  world.Step(0.05);
  EXPECT_FLOAT_EQ(RealTime::deltaTime(), 0.05f);  // not doubled
  EXPECT_NEAR(RealTime::time() - realBefore, 1.05f, 1e-4f);
}
