#pragma once
// The simulated ad SDKs' own thread: work scheduled to run after a delay, in
// order of due time (ties in order of scheduling). Real SDKs answer on
// threads of their own, so everything the simulators report comes from here
// and must be handed to the main thread by whoever listens.
//
// Three clocks:
//   Wall         a worker thread that waits on the steady clock (windowed play)
//   Stepped      a worker thread whose clock is moved by AdvanceTo, which then
//                waits until the due work has run: loads finish on another
//                thread, yet at the same frame in every run (headless runs)
//   Synchronous  no thread; AdvanceTo runs the due work on the caller (tests)
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

enum class AdClock { Wall, Stepped, Synchronous };

class AdWorker {
 public:
  explicit AdWorker(AdClock clock);
  ~AdWorker();  // Stop()
  AdWorker(const AdWorker&) = delete;
  AdWorker& operator=(const AdWorker&) = delete;

  AdClock clock() const { return clock_; }
  // Stops the thread and joins it; work not yet run is dropped and later
  // Schedule calls are ignored. The worker object stays usable to reach.
  void Stop();
  // Safe from any thread, also from inside scheduled work.
  void Schedule(double delaySeconds, std::function<void()> work);
  // Stepped and Synchronous: sets the clock (it never goes back) and returns
  // once all work due by then has run. Wall: does nothing.
  void AdvanceTo(double seconds);
  double Now() const;
  // Scheduled work not yet run, the one running included.
  size_t PendingCount() const;
  // Wall: waits (at most `timeout`) until no due work is left or running;
  // false on time-out. Others: true at once, as AdvanceTo leaves them so.
  bool WaitUntilIdle(std::chrono::milliseconds timeout);

 private:
  struct Item {
    double due = 0;
    uint64_t order = 0;
    std::function<void()> work;
  };
  double NowLocked() const;
  bool HasDueLocked() const;
  Item PopLocked();
  void Run();

  const AdClock clock_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // new work, a clock move or stop
  std::condition_variable idle_;  // the worker ran out of due work
  std::vector<Item> items_;       // min-heap by (due, order)
  uint64_t nextOrder_ = 0;
  double now_ = 0;  // Stepped and Synchronous
  // Stepped: the thread runs work only while AdvanceTo waits for it, so work
  // scheduled between two steps waits for the next one.
  bool stepping_ = false;
  bool busy_ = false;
  bool stop_ = false;
  std::chrono::steady_clock::time_point start_;
  std::thread thread_;  // last: starts once everything above is set
};

}  // namespace engine
