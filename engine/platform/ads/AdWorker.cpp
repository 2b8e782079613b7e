/*
 * Runs delayed work in due order from one mutex-guarded heap, on its own thread or, with the
 * synchronous clock, on the caller of AdvanceTo. Schedule pushes an item and wakes the thread; Run
 * pops what is due, unlocks while the work runs, and signals idle_ once nothing more may run,
 * which is what AdvanceTo and WaitUntilIdle wait for. Stop has to come before anything the work
 * points to goes away.
 */
#include "engine/platform/ads/AdWorker.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine {
namespace {
// Heap order: the earliest due on top, then the first scheduled.
bool Later(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }

// A stepped worker that has not finished its due work by then is stuck; the
// frame goes on rather than hanging the game.
constexpr auto kStepTimeout = std::chrono::seconds(10);
}  // namespace

AdWorker::AdWorker(AdClock clock) : clock_(clock), start_(std::chrono::steady_clock::now()) {
  if (clock_ != AdClock::Synchronous) thread_ = std::thread([this] { Run(); });
}

AdWorker::~AdWorker() { Stop(); }

void AdWorker::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  idle_.notify_all();
  // Once joined the thread is no longer joinable, so the destructor can call Stop again. Work
  // running on the thread must not call it, as a thread cannot join itself.
  if (thread_.joinable()) thread_.join();
}

double AdWorker::NowLocked() const {
  if (clock_ != AdClock::Wall) return now_;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double AdWorker::Now() const {
  std::lock_guard lock(mutex_);
  return NowLocked();
}

size_t AdWorker::PendingCount() const {
  std::lock_guard lock(mutex_);
  return items_.size() + (busy_ ? 1 : 0);
}

bool AdWorker::WaitUntilIdle(std::chrono::milliseconds timeout) {
  if (clock_ != AdClock::Wall) return true;
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, timeout, [this] { return stop_ || (!busy_ && !HasDueLocked()); });
}

bool AdWorker::HasDueLocked() const { return !items_.empty() && items_.front().due <= NowLocked(); }

// The heap must not be empty, so callers check HasDueLocked first under the same lock. pop_heap
// moves the earliest item to the back, where it can be moved out.
AdWorker::Item AdWorker::PopLocked() {
  std::pop_heap(items_.begin(), items_.end(), Later<Item, Item>);
  Item item = std::move(items_.back());
  items_.pop_back();
  return item;
}

void AdWorker::Schedule(double delaySeconds, std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    // Negative delays count as 0: with the clock at 3, delays of 0.5 and -1 fall due at 3.5 and 3.
    items_.push_back({NowLocked() + std::max(0.0, delaySeconds), nextOrder_++, std::move(work)});
    std::push_heap(items_.begin(), items_.end(), Later<Item, Item>);
  }
  wake_.notify_all();
}

void AdWorker::AdvanceTo(double seconds) {
  if (clock_ == AdClock::Wall) return;
  std::unique_lock lock(mutex_);
  now_ = std::max(now_, seconds);
  if (clock_ == AdClock::Synchronous) {
    // Checked afresh each round, so work that schedules more with no delay has it run in this same
    // call. The lock is dropped around the work because Schedule takes it.
    while (!stop_ && HasDueLocked()) {
      Item item = PopLocked();
      lock.unlock();
      item.work();
      item.work = nullptr;  // its captures go before the lock is taken again
      lock.lock();
    }
    return;
  }
  if (!HasDueLocked()) return;  // nothing to wake the thread for
  stepping_ = true;
  wake_.notify_all();
  // An item being run has already left the heap, so busy_ is needed to tell that it is unfinished.
  const bool done = idle_.wait_for(lock, kStepTimeout, [this] { return stop_ || (!busy_ && !HasDueLocked()); });
  stepping_ = false;
  if (!done) {
    lock.unlock();
    Debug::LogError("Ad SDK worker did not finish its due work within 10 s; carrying on");
  }
}

void AdWorker::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if ((clock_ != AdClock::Stepped || stepping_) && HasDueLocked()) {
      Item item = PopLocked();
      busy_ = true;
      lock.unlock();
      item.work();
      item.work = nullptr;
      lock.lock();
      busy_ = false;
      continue;
    }
    idle_.notify_all();
    if (clock_ == AdClock::Wall && !items_.empty()) {
      // Sleeps until the earliest item is due, counted in seconds from start_. Newly scheduled
      // work wakes the thread early, and the loop then works out the wait again.
      wake_.wait_until(lock, start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(items_.front().due)));
    } else {
      wake_.wait(lock);
    }
  }
}

}  // namespace engine
