#pragma once
// Runs the world's timed routines and delayed calls at their two points of
// the frame: after Update (frame, time and predicate waits, then delayed calls)
// and after rendering (end-of-frame waits). A routine stopped while it runs is
// torn down as soon as it next suspends.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
class GameObject;

class RoutineScheduler {
 public:
  struct Clock {
    uint64_t frame = 0;
    double gameTime = 0;
    double realTime = 0;
  };

  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineHandle Start(Behaviour* owner, Routine routine, const Clock& clock);
  void Stop(uint64_t id);
  void StopAll(const Behaviour* owner);

  void Invoke(Behaviour* owner, std::function<void()> fn, double seconds, const Clock& clock);
  void CancelInvoke(const Behaviour* owner);

  void RunFramePhase(const Clock& clock);
  void RunEndOfFramePhase(const Clock& clock);
  void Clear();

  size_t RunningCount() const;
  size_t PendingInvokeCount() const;

 private:
  struct Entry {
    uint64_t id = 0;
    const Behaviour* owner = nullptr;
    std::shared_ptr<Liveness> ownerLife;
    std::vector<Routine::Handle> stack;  // innermost awaited routine last
    uint64_t frame = 0;                  // frame in which the current wait began
    double until = 0;
    bool running = false;
    bool stopped = false;
  };
  struct Delayed {
    std::shared_ptr<Liveness> ownerLife;
    const Behaviour* owner = nullptr;
    std::function<void()> fn;
    double due = 0;
    uint64_t frame = 0;
    bool cancelled = false;
  };

  void Drive(Entry& entry, const Clock& clock);
  static void Destroy(Entry& entry);
  // Suspended and owned by a live behaviour; tears down orphans.
  static bool Waiting(Entry& entry);
  void Compact();

  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<Delayed>> delayed_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
