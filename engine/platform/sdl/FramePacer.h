#pragma once
// Holds a windowed run to its target frame rate: Wait() at the end of each
// frame sleeps until that frame's slot is over (to within a fifth of a
// millisecond; it never spins). Slots follow one another
// exactly, so the average rate is the target even though each sleep is a
// little off; a frame that overruns by more than a whole slot starts the
// schedule afresh from its end rather than rushing the next frames to catch
// up. A target of 0 or less does not wait.
#include <functional>

namespace engine {

class FramePacer {
 public:
  using Clock = std::function<double()>;            // seconds, monotonic
  using Sleeper = std::function<void(double)>;      // sleeps about that long

  FramePacer();  // the steady clock and the thread's sleep
  FramePacer(Clock clock, Sleeper sleep);

  // Returns the seconds it slept.
  double Wait(int targetFrameRate);
  double now() const { return clock_(); }

 private:
  Clock clock_;
  Sleeper sleep_;
  double next_ = 0;
  bool started_ = false;
  int rate_ = 0;
};

}  // namespace engine
