#pragma once
// An SDK event: handlers subscribed on the main thread, invoked on the SDK's
// worker thread. Subscribing and invoking may overlap; a handler added while
// the event fires gets the next one.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

template <typename... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  AdEvent& operator+=(Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::move(handler));
    return *this;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
  }
  size_t HandlerCount() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
  }
  void Invoke(const Args&... args) const {
    std::vector<Handler> handlers;
    {
      std::lock_guard lock(mutex_);
      handlers = handlers_;
    }
    for (const Handler& h : handlers) h(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Handler> handlers_;
};

}  // namespace engine
