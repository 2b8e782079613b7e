/*
 * Compares the real-time clock with the game clock under pause, double speed, long frames and a
 * replaced wall clock. Each test notes both readings first and then checks how far they moved.
 * Real time must ignore the time scale and the cap that the engine puts on a frame.
 */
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
  // Sixty frames of 1/60 s add up to one real second while the game clock stands still.
  EXPECT_NEAR(RealTime::time() - realBefore, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(RealTime::deltaTime(), 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(Time::time(), gameBefore);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);

  Time::timeScale(2);
  world.Step(0.05);
  EXPECT_FLOAT_EQ(RealTime::deltaTime(), 0.05f);  // not doubled
  EXPECT_NEAR(RealTime::time() - realBefore, 1.05f, 1e-4f);
}

TEST_F(WorldTest, RealTimeAfterAStallIsTheWholeFrameWhileTheGameClocksStayCapped) {
  Frames(1);
  for (const double stall : {0.5, 2.0}) {
    const float realBefore = RealTime::time();
    const float gameBefore = Time::time();
    world.Step(stall);
    EXPECT_FLOAT_EQ(RealTime::deltaTime(), static_cast<float>(stall)) << stall;
    EXPECT_NEAR(RealTime::time() - realBefore, stall, 1e-4) << stall;
    // The engine's unscaled delta is capped too: a stall of 0.5 s or 2 s counts as 1/3 s.
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f) << stall;
    EXPECT_NEAR(Time::time() - gameBefore, 1.0 / 3.0, 1e-4) << stall;
  }
  // A wall clock that jumps: the frame's duration is what the clock says.
  double wall = 100.0;
  world.SetRealtimeClock([&wall] { return wall; });
  // This step takes the reading of 100, so the next one, at 102, spans exactly 2 s.
  world.Step(1.0 / 60.0);
  wall += 2.0;
  world.Step(2.0);
  EXPECT_FLOAT_EQ(RealTime::deltaTime(), 2.0f);
  EXPECT_FLOAT_EQ(RealTime::time(), 102.0f);
}
