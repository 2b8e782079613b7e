#pragma once
// Timed routines: C++20 coroutines started by a Behaviour. A routine returns
// `Routine` and waits with one of
//   co_await NextFrame();                 // after Update of the next frame
//   co_await WaitForSeconds(s);           // game time: stands still at time scale 0
//   co_await WaitForSecondsRealtime(s);   // real time
//   co_await EndOfFrame();                // after rendering
//   co_await WaitUntil(predicate);        // checked each frame after Update
//   co_await OtherRoutine(...);           // runs the other routine to its end
// Write routines as member functions or free functions taking arguments by
// value: a lambda's captures do not live inside the coroutine frame.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class RoutineWait { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until, Child };

class Routine {
 public:
  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    double duration = 0;
    std::function<bool()> predicate;
    std::coroutine_handle<promise_type> child;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !handle_; }
  void await_suspend(Handle parent) noexcept {
    parent.promise().wait = RoutineWait::Child;
    parent.promise().child = Release();
  }
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

namespace detail {
struct RoutineAwait {
  RoutineWait kind;
  double duration = 0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = kind;
    h.promise().duration = duration;
    h.promise().predicate = std::move(predicate);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::RoutineAwait NextFrame() { return {RoutineWait::NextFrame, 0, {}}; }
inline detail::RoutineAwait WaitForSeconds(double seconds) { return {RoutineWait::GameSeconds, seconds, {}}; }
inline detail::RoutineAwait WaitForSecondsRealtime(double seconds) { return {RoutineWait::RealSeconds, seconds, {}}; }
inline detail::RoutineAwait EndOfFrame() { return {RoutineWait::EndOfFrame, 0, {}}; }
inline detail::RoutineAwait WaitUntil(std::function<bool()> predicate) {
  return {RoutineWait::Until, 0, std::move(predicate)};
}

// Names a running routine so it can be stopped; empty when it never started.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace engine
