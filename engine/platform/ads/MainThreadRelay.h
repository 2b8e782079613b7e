#pragma once
// Hands calls that arrive on another thread (an SDK's events) to the main
// thread: each is posted through the world's dispatcher and runs at the start
// of the next frame, and only if the owning object still exists by then.
// Copies are cheap and may be used from any thread.
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Ref.h"

namespace engine {

class MainThreadRelay {
 public:
  MainThreadRelay() = default;
  // Binds to the current world's dispatcher; call on the main thread.
  explicit MainThreadRelay(const Object& owner);

  // False when the world is gone and the work was dropped.
  bool Post(std::function<void()> work) const;

  // An event handler that runs `handler` on the main thread with copies of
  // the event's arguments.
  template <typename... Args>
  std::function<void(Args...)> Wrap(std::function<void(std::decay_t<Args>...)> handler) const {
    return [relay = *this, handler = std::move(handler)](Args... args) {
      relay.Post([handler, ... copies = std::decay_t<Args>(args)] { handler(copies...); });
    };
  }

 private:
  MainThreadDispatcher::Poster poster_;
  std::shared_ptr<Liveness> ownerLife_;
};

}  // namespace engine
