// Holding windowed runs to their frame rate, on a simulated clock.
#include "engine/platform/sdl/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace engine;

namespace {

struct FakeTime {
  double now = 100.0;
  double oversleep = 0.0004;  // the OS wakes a little late
  FramePacer Pacer() {
    return FramePacer([this] { return now; }, [this](double s) { now += s > 0 ? s + oversleep : 0.0001; });
  }
};

}  // namespace

TEST(FramePacerTest, FramesEndOnTheirSlotsSoTheAverageRateIsTheTarget) {
  FakeTime t;
  FramePacer pacer = t.Pacer();
  pacer.Wait(60);  // the first frame starts the schedule
  const double start = t.now;
  for (int i = 0; i < 60; ++i) {
    t.now += 0.004 + 0.003 * (i % 3);  // uneven work, all well inside a slot
    pacer.Wait(60);
  }
  EXPECT_NEAR(t.now - start, 1.0, 0.002);
}

TEST(FramePacerTest, AnOverrunIsNotMadeUpByRushingAndNoTargetMeansNoWait) {
  FakeTime t;
  FramePacer pacer = t.Pacer();
  pacer.Wait(50);
  t.now += 0.5;  // a long hitch: far more than a slot
  const double after = t.now;
  EXPECT_EQ(pacer.Wait(50), 0.0);  // late: no sleep
  t.now += 0.001;
  const double slept = pacer.Wait(50);
  // The schedule started afresh from the hitch: a full slot, not a burst of short ones.
  EXPECT_NEAR(t.now - after, 0.02, 0.002);
  EXPECT_GT(slept, 0.015);

  const double before = t.now;
  EXPECT_EQ(pacer.Wait(0), 0.0);
  EXPECT_EQ(pacer.Wait(-1), 0.0);
  EXPECT_EQ(t.now, before);
}

// The wait is sleeps only, never a loop of yields: a still screen must cost
// no CPU while it waits. A sleeper that wakes early is slept again.
TEST(FramePacerTest, WaitsBySleepingToWithinAFractionOfAMillisecond) {
  // Woken late, on time, or after only 70 % of each sleep.
  for (const auto& [share, late] : {std::pair{1.0, 0.0004}, std::pair{1.0, 0.0}, std::pair{0.7, 0.0}}) {
    double now = 100.0;
    int sleeps = 0, yields = 0;
    FramePacer pacer([&] { return now; },
                     [&](double s) {
                       if (s <= 0) ++yields;
                       ++sleeps;
                       now += std::max(0.0, s * share + late);
                     });
    pacer.Wait(60);
    const double slot = now + 1.0 / 60;
    sleeps = 0;
    now += 0.005;
    pacer.Wait(60);
    EXPECT_EQ(yields, 0) << share << " " << late;
    EXPECT_LE(sleeps, 6) << share << " " << late;
    EXPECT_NEAR(now, slot, 0.0005) << share << " " << late;
    EXPECT_GE(now, slot - 0.0002) << share << " " << late;
  }
}
