#include "engine/platform/sdl/FramePacer.h"

#include <chrono>
#include <thread>

namespace engine {

namespace {
// The OS wakes sleepers late by up to a millisecond or two: sleep short of
// the deadline and yield the rest away.
constexpr double kSpinMargin = 0.0015;
}  // namespace

FramePacer::FramePacer()
    : FramePacer(
          [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
          },
          [](double seconds) {
            if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            else std::this_thread::yield();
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
  if (next_ - now > kSpinMargin) {
    sleep_(next_ - now - kSpinMargin);
    now = clock_();
  }
  while (now < next_) {
    sleep_(0);  // a yield
    now = clock_();
  }
  return now - start;
}

}  // namespace engine
