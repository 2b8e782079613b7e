/*
 * Exercises the worker that runs scheduled callbacks under its three clocks. With the synchronous
 * and stepped clocks the test moves time through AdvanceTo(), and due work has run when that call
 * returns; with the wall clock real time passes and the test has to wait for a signal.
 */
#include "engine/platform/ads/AdWorker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using engine::AdClock;
using engine::AdWorker;
using namespace std::chrono_literals;

TEST(AdsWorkerTest, SynchronousRunsDueWorkInOrderOfDueTimeThenOfScheduling) {
  AdWorker worker(AdClock::Synchronous);
  std::vector<std::string> ran;
  worker.Schedule(2.0, [&] { ran.push_back("late"); });
  worker.Schedule(1.0, [&] { ran.push_back("first"); });
  worker.Schedule(1.0, [&] {
    ran.push_back("second");
    // Work made by work that is due already runs in the same step.
    worker.Schedule(0, [&] { ran.push_back("follow-up"); });
  });
  worker.AdvanceTo(0.999);
  EXPECT_TRUE(ran.empty());
  worker.AdvanceTo(1.0);
  EXPECT_THAT(ran, ::testing::ElementsAre("first", "second", "follow-up"));
  EXPECT_EQ(worker.PendingCount(), 1u);
  worker.AdvanceTo(0.5);  // the clock never goes back
  // The delay counts from the worker's clock, which still stands at 1.0, so this is due at 1.5,
  // ahead of the work due at 2.0.
  worker.Schedule(0.5, [&] { ran.push_back("after"); });
  worker.AdvanceTo(1.5);
  EXPECT_EQ(ran.back(), "after");
  worker.AdvanceTo(5);
  EXPECT_EQ(ran.back(), "late");
  EXPECT_EQ(worker.PendingCount(), 0u);
}

TEST(AdsWorkerTest, SteppedRunsOnItsOwnThreadAndAdvanceReturnsOnceTheDueWorkHasRun) {
  AdWorker worker(AdClock::Stepped);
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id ranOn;
  int runs = 0;  // written by the worker, read here only after AdvanceTo
  worker.Schedule(1.0, [&] {
    ranOn = std::this_thread::get_id();
    ++runs;
  });
  worker.Schedule(3.0, [&] { ++runs; });
  worker.AdvanceTo(0.5);
  EXPECT_EQ(runs, 0);
  worker.AdvanceTo(1.0);
  EXPECT_EQ(runs, 1);
  EXPECT_NE(ranOn, caller);
  EXPECT_EQ(worker.PendingCount(), 1u);
}

TEST(AdsWorkerTest, WallClockRunsDueWorkOnTheWorkerThread) {
  AdWorker worker(AdClock::Wall);
  std::mutex mutex;
  std::condition_variable done;
  std::thread::id ranOn;
  bool ran = false;
  worker.Schedule(0, [&] {
    std::lock_guard lock(mutex);
    ranOn = std::this_thread::get_id();
    ran = true;
    done.notify_all();
  });
  std::unique_lock lock(mutex);
  // The work may have run before the wait begins. The predicate notices that and returns at once,
  // where a bare wait would miss the notification.
  ASSERT_TRUE(done.wait_for(lock, 5s, [&] { return ran; }));
  EXPECT_NE(ranOn, std::this_thread::get_id());
  lock.unlock();
  EXPECT_TRUE(worker.WaitUntilIdle(5s));
}

TEST(AdsWorkerTest, ShutdownJoinsAndDropsWorkNotYetDue) {
  auto alive = std::make_shared<int>(0);
  std::weak_ptr<int> watch = alive;
  {
    AdWorker worker(AdClock::Wall);
    // The closure takes over the only owning pointer, so watch can expire only once the closure
    // itself is destroyed. An hour's delay keeps it from running during the test.
    worker.Schedule(3600, [keep = std::move(alive)] { ++*keep; });
    EXPECT_EQ(worker.PendingCount(), 1u);
  }
  EXPECT_TRUE(watch.expired());  // the dropped work released what it held
}
