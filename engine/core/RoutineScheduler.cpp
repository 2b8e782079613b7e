/*
 * Runs coroutines and delayed calls as records in two vectors, entries_ and delayed_. Start drives
 * a routine at once to its first wait, and the two phase methods later resume those whose wait is
 * over; both go through Drive. Stopping or cancelling only flags a record and frees its coroutine
 * frames. The record itself leaves its vector in Compact, after a phase's loops, or in Clear.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
// Half a microsecond: keeps sums of 1/60 s frames from missing an exact due time.
constexpr double kTimeEpsilon = 5e-7;
}  // namespace

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine, const Clock& clock) {
  if (!routine.valid()) return {};
  GameObject* go = owner->gameObject();
  if (!go || !go->activeInHierarchy()) {
    Debug::LogWarning("Coroutine couldn't be started because the game object '" +
                      (go ? go->name() : std::string("?")) + "' is inactive!");
    return {};
  }
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = owner;
  entry->ownerLife = owner->LifeToken();
  entry->stack.push_back(routine.Release());
  // Entries sit behind unique_ptr, so this reference holds even if the routine starts others and
  // entries_ reallocates.
  Entry& ref = *entry;
  entries_.push_back(std::move(entry));
  const uint64_t id = ref.id;
  Drive(ref, clock);
  return RoutineHandle{ref.stopped ? 0 : id};
}

// Resumes the innermost routine until one waits for something other than a child. With parent P
// awaiting child C, the stack goes from [P] to [P, C]; when C ends it is popped and P resumes in
// the same call.
void RoutineScheduler::Drive(Entry& entry, const Clock& clock) {
  entry.running = true;
  while (!entry.stack.empty() && !entry.stopped) {
    Routine::Handle top = entry.stack.back();
    top.promise().wait = RoutineWait::None;
    top.resume();
    auto& promise = top.promise();
    if (promise.error) {
      try {
        std::rethrow_exception(promise.error);
      } catch (const std::exception& e) {
        Debug::LogError(std::string("Routine stopped by an exception: ") + e.what());
      } catch (...) {
        Debug::LogError("Routine stopped by an exception");
      }
      // The whole stack ends here: awaiting parents are not resumed, so they cannot catch a
      // child's exception.
      entry.stopped = true;
      break;
    }
    if (top.done()) {
      top.destroy();
      entry.stack.pop_back();
      continue;  // the awaiting parent, if any, carries on at once
    }
    if (promise.wait == RoutineWait::Child) {
      // Emptying promise.child makes the stack the child's one owner; otherwise Destroy would
      // destroy it twice.
      entry.stack.push_back(std::exchange(promise.child, {}));
      continue;
    }
    // Noting the frame makes a wait begun in frame 7 come up for RunFramePhase in frame 8 at the
    // earliest.
    entry.frame = clock.frame;
    if (promise.wait == RoutineWait::GameSeconds) entry.until = clock.gameTime + promise.duration;
    if (promise.wait == RoutineWait::RealSeconds) entry.until = clock.realTime + promise.duration;
    break;
  }
  // Must be cleared before Destroy, which leaves a running entry's frames alone.
  entry.running = false;
  if (entry.stack.empty()) entry.stopped = true;
  if (entry.stopped) Destroy(entry);
}

void RoutineScheduler::Destroy(Entry& entry) {
  entry.stopped = true;
  if (entry.running) return;  // torn down when it next suspends
  // Innermost first: a child may refer to its parent's locals.
  while (!entry.stack.empty()) {
    Routine::Handle h = entry.stack.back();
    entry.stack.pop_back();
    // A child still held here never reached the stack, so this loop would not meet it otherwise.
    if (h.promise().child) h.promise().child.destroy();
    h.destroy();
  }
}

// Ids count from 1, so the 0 that Start returns for a routine already over matches nothing.
void RoutineScheduler::Stop(uint64_t id) {
  for (auto& e : entries_) {
    if (e->id == id && !e->stopped) Destroy(*e);
  }
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  for (auto& e : entries_) {
    if (e->owner == owner && !e->stopped) Destroy(*e);
  }
}

void RoutineScheduler::Invoke(Behaviour* owner, std::function<void()> fn, double seconds,
                              const Clock& clock) {
  auto d = std::make_unique<Delayed>();
  d->ownerLife = owner->LifeToken();
  d->owner = owner;
  d->fn = std::move(fn);
  d->due = clock.gameTime + seconds;
  // A delay of 0 asked for in frame 10 therefore runs in frame 11, not later in the same frame.
  d->frame = clock.frame;
  delayed_.push_back(std::move(d));
}

void RoutineScheduler::CancelInvoke(const Behaviour* owner) {
  for (auto& d : delayed_) {
    if (d->owner == owner) d->cancelled = true;
  }
}

bool RoutineScheduler::Waiting(Entry& e) {
  if (e.stopped || e.running || e.stack.empty()) return false;
  // The shared token can be read after the owner is gone; the owner pointer is only compared.
  if (!e.ownerLife->alive) {
    Destroy(e);
    return false;
  }
  return true;
}

void RoutineScheduler::RunFramePhase(const Clock& clock) {
  // Routines started during the loop land past this count; Start has already run them to their
  // first wait.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (!Waiting(e)) continue;
    if (clock.frame <= e.frame) continue;  // began waiting this frame
    auto& promise = e.stack.back().promise();
    bool ready = false;
    switch (promise.wait) {
      case RoutineWait::NextFrame: ready = true; break;
      // With until at 0.5 and gameTime at 0.4999998, the sum is 0.5000003, so the wait ends now
      // and not a frame late.
      case RoutineWait::GameSeconds: ready = clock.gameTime + kTimeEpsilon >= e.until; break;
      case RoutineWait::RealSeconds: ready = clock.realTime + kTimeEpsilon >= e.until; break;
      case RoutineWait::Until: ready = !promise.predicate || promise.predicate(); break;
      default: break;
    }
    if (ready && !e.stopped) Drive(e, clock);
  }

  const size_t delayedCount = delayed_.size();
  for (size_t i = 0; i < delayedCount; ++i) {
    Delayed& d = *delayed_[i];
    if (d.cancelled) continue;
    if (!d.ownerLife->alive) {
      d.cancelled = true;
      continue;
    }
    if (clock.frame <= d.frame || clock.gameTime + kTimeEpsilon < d.due) continue;
    // Marked spent and moved out before the call, so it is no longer counted as pending and does
    // not run again if it throws.
    d.cancelled = true;
    auto fn = std::move(d.fn);
    fn();
  }
  Compact();
}

// No frame check here: an end-of-frame wait begun earlier in this frame ends in this pass.
void RoutineScheduler::RunEndOfFramePhase(const Clock& clock) {
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (Waiting(e) && e.stack.back().promise().wait == RoutineWait::EndOfFrame) Drive(e, clock);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->running; });
  std::erase_if(delayed_, [](const std::unique_ptr<Delayed>& d) { return d->cancelled; });
}

// nextId_ is not reset, so a handle from before the clear matches no later routine.
void RoutineScheduler::Clear() {
  for (auto& e : entries_) {
    e->running = false;
    Destroy(*e);
  }
  entries_.clear();
  delayed_.clear();
}

size_t RoutineScheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                           [](const auto& e) { return !e->stopped; }));
}

size_t RoutineScheduler::PendingInvokeCount() const {
  return static_cast<size_t>(std::count_if(delayed_.begin(), delayed_.end(),
                                           [](const auto& d) { return !d->cancelled; }));
}

}  // namespace engine
