/*
 * Pins down when coroutines start, resume and stop, using a behaviour whose routines log their
 * steps with frame numbers. A test starts a routine, advances frames or seconds at 60 frames per
 * second, and compares the whole log, so a step that comes early, late or twice fails. The log is
 * a member of the behaviour, so routines started on the same one interleave in it. Time scale,
 * deactivation, disabling and destruction are changed between advances to show which of them hold
 * back or end a routine or a delayed call.
 */
#include <gmock/gmock.h>

#include "TestWorld.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Routines that log each step with the frame it ran in.
class Stepper : public Behaviour {
 public:
  std::vector<std::string> log;

  Routine GameWait(double s) {
    log.push_back("game-start@" + std::to_string(Time::frameCount()));
    co_await WaitForSeconds(s);
    log.push_back("game-done@" + std::to_string(Time::frameCount()));
  }
  Routine RealWait(double s) {
    co_await WaitForSecondsRealtime(s);
    log.push_back("real-done@" + std::to_string(Time::frameCount()));
  }
  // Waits before it logs, so n frames give n ticks and nothing is logged at the start.
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame();
      log.push_back("tick@" + std::to_string(Time::frameCount()));
    }
  }
  Routine Child() {
    log.push_back("child-begin");
    co_await NextFrame();
    log.push_back("child-end");
  }
  Routine Parent() {
    log.push_back("parent-begin");
    // Awaits the child directly, without StartCoroutine, so the parent goes on only once the child
    // has finished.
    co_await Child();
    log.push_back("parent-after-child");
  }
  Routine EndFrame() {
    co_await EndOfFrame();
    log.push_back("eof@" + std::to_string(Time::frameCount()));
  }
  // Takes a pointer so that the test can change the flag between frames; the flag must outlive the
  // routine.
  Routine Until(const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    log.push_back("until@" + std::to_string(Time::frameCount()));
  }
  Routine DeactivatesItself() {
    co_await NextFrame();
    gameObject()->SetActive(false);
    log.push_back("after-deactivate");  // still runs: teardown waits for the next wait
    co_await NextFrame();
    log.push_back("never");
  }
};

}  // namespace

TEST_F(WorldTest, RoutineRunsToFirstWaitAtOnceThenResumesAfterUpdate) {
  auto* s = GameObject::Create("S")->AddComponent<Stepper>();
  s->StartCoroutine(s->Frames(2));
  // The routine has already run to its first wait by now, but it logs only after that wait.
  EXPECT_TRUE(s->log.empty());
  Frames(2);
  EXPECT_THAT(s->log, ElementsAre("tick@1", "tick@2"));
}

TEST_F(WorldTest, GameTimeWaitStandsStillAtTimeScaleZeroWhileRealTimeRuns) {
  auto* s = GameObject::Create("S")->AddComponent<Stepper>();
  Time::timeScale(0);
  s->StartCoroutine(s->GameWait(1.0));
  s->StartCoroutine(s->RealWait(1.0));
  Seconds(2.0);
  // At 60 frames per second the real wait of one second ends on frame 60. The game clock has not
  // moved in all 120 frames.
  EXPECT_THAT(s->log, ElementsAre("game-start@0", "real-done@60"));
  Time::timeScale(1);
  Seconds(1.0);
  // The game wait still needs its full second, so it ends on frame 120 + 60 = 180.
  EXPECT_THAT(s->log, ElementsAre("game-start@0", "real-done@60", "game-done@180"));
}

TEST_F(WorldTest, HalfTimeScaleDoublesAGameTimeWait) {
  auto* s = GameObject::Create("S")->AddComponent<Stepper>();
  Time::timeScale(0.5f);
  s->StartCoroutine(s->GameWait(1.0));
  // One game second at half speed takes two real seconds, or 120 frames. This stops at frame 114,
  // with only the start logged.
  Seconds(1.9);
  EXPECT_EQ(s->log.size(), 1u);
  Seconds(0.1);
  EXPECT_THAT(s->log, ElementsAre("game-start@0", "game-done@120"));
}

TEST_F(WorldTest, DeactivationStopsRoutinesButDelayedCallsGoOn) {
  auto* s = GameObject::Create("S")->AddComponent<Stepper>();
  int invoked = 0;
  s->StartCoroutine(s->Frames(10));
  s->Invoke([&] { ++invoked; }, 0.5f);
  Frames(1);
  s->gameObject()->SetActive(false);
  // The delayed call is due half a second after it was made, well within this stretch, while its
  // object is already inactive.
  Seconds(1.0);
  EXPECT_THAT(s->log, ElementsAre("tick@1"));
  EXPECT_EQ(invoked, 1);
  EXPECT_EQ(world.routines().RunningCount(), 0u);
}

TEST_F(WorldTest, DelayedCallDiesWithItsObject) {
  auto* s = GameObject::Create("S")->AddComponent<Stepper>();
  int invoked = 0;
  s->Invoke([&] { ++invoked; }, 0.5f);
  // Destroyed before the half second is up, so the call must be dropped and not run late.
  Destroy(s->gameObject());
  Seconds(1.0);
  EXPECT_EQ(invoked, 0);
}

TEST_F(WorldTest, DisablingTheBehaviourAloneKeepsItsRoutines) {
  auto* s = GameObject::Create("S")->AddComponent<Stepper>();
  s->StartCoroutine(s->Frames(2));
  // Unlike deactivating the object, this leaves the routine running, and both ticks arrive.
  s->enabled(false);
  Frames(2);
  EXPECT_THAT(s->log, ElementsAre("tick@1", "tick@2"));
}

TEST_F(WorldTest, RoutineOnInactiveObjectDoesNotStartAndLogsOnce) {
  GameObject* go = GameObject::Create("Sleeper");
  auto* s = go->AddComponent<Stepper>();
  go->SetActive(false);
  // Clears earlier output so that the count below covers only the refused start.
  Debug::ClearCapture();
  RoutineHandle h = s->StartCoroutine(s->Frames(1));
  EXPECT_FALSE(h);
  Frames(2);
  EXPECT_TRUE(s->log.empty());
  EXPECT_EQ(Debug::Captured().size(), 1u);
  EXPECT_TRUE(Debug::AnyCapturedMatches("Sleeper"));
}

TEST_F(WorldTest, AwaitedChildRoutineRunsInsideItsParent) {
  auto* s = GameObject::Create("S")->AddComponent<Stepper>();
  s->StartCoroutine(s->Parent());
  EXPECT_THAT(s->log, ElementsAre("parent-begin", "child-begin"));
  Frames(1);
  // The child's end and the parent's next step fall in the same frame; returning from an awaited
  // routine costs no extra frame.
  EXPECT_THAT(s->log, ElementsAre("parent-begin", "child-begin", "child-end", "parent-after-child"));
}

TEST_F(WorldTest, EndOfFrameAndWaitUntil) {
  auto* s = GameObject::Create("S")->AddComponent<Stepper>();
  bool flag = false;
  s->StartCoroutine(s->EndFrame());
  s->StartCoroutine(s->Until(&flag));
  Frames(3);
  // The condition has been false for three frames, so only the end-of-frame wait has finished, on
  // the first of them.
  EXPECT_THAT(s->log, ElementsAre("eof@1"));
  flag = true;
  Frames(1);
  EXPECT_THAT(s->log, ElementsAre("eof@1", "until@4"));
}

TEST_F(WorldTest, RoutineDeactivatingItsOwnObjectIsStoppedSafely) {
  auto* s = GameObject::Create("S")->AddComponent<Stepper>();
  s->StartCoroutine(s->DeactivatesItself());
  // The first frame logs the line after the deactivation. The two others give the routine a chance
  // to resume wrongly from its second wait.
  Frames(3);
  EXPECT_THAT(s->log, ElementsAre("after-deactivate"));
}

TEST_F(WorldTest, StopCoroutineEndsOnlyThatRoutine) {
  auto* s = GameObject::Create("S")->AddComponent<Stepper>();
  RoutineHandle a = s->StartCoroutine(s->Frames(3));
  s->StartCoroutine(s->EndFrame());
  // Stopped before its first tick, so none of its three appears, while the other routine on the
  // same behaviour still finishes.
  s->StopCoroutine(a);
  Frames(3);
  EXPECT_THAT(s->log, ElementsAre("eof@1"));
}
