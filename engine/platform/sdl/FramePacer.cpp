#include "engine/platform/sdl/FramePacer.h"

#include <chrono>
#include <thread>

namespace engine {

namespace {
// The OS wakes a sleeper a little late (tens of microseconds, more on a busy
// machine): each sleep aims this far short of the deadline, and a frame this
// close to its slot's end is on time. Sleeping, not yielding in a loop,
// keeps a waiting frame off the CPU.
constexpr double kEarlyMargin = 0.0002;
// A loaded machine may wake a sleeper far late; past this many sleeps the
// frame goes on as it is.
constexpr int kMaxSleeps = 8;
}  // namespace

FramePacer::FramePacer()
    : FramePacer(
          [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
          },
          [](double seconds) {
            if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
          }) {}

FramePacer::FramePacer(Clock clock, Sleeper sleep) : clock_(std::move(clock)), sleep_(std::move(sleep)) {}

double FramePacer::Wait(int targetFrameRate) {
  const double start = clock_();
  if (targetFrameRate <= 0) {
    started_ = false;
    return 0;
  }
  const double period = 1.0 / targetFrameRate;
  if (!started_ || targetFrameRate != rate_ || start > next_ + period) {
    // First frame, a new rate, or far behind: this frame's slot ends now.
    started_ = true;
    rate_ = targetFrameRate;
    next_ = start;
    return 0;
  }
  next_ += period;
  if (next_ <= start) return 0;  // late by less than a slot: no sleep, caught up next time
  double now = start;
  for (int i = 0; i < kMaxSleeps && next_ - now > kEarlyMargin; ++i) {
    sleep_(next_ - now - kEarlyMargin * 0.5);
    now = clock_();
  }
  return now - start;
}

}  // namespace engine
