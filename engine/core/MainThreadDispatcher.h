#pragma once
// Other threads hand work to the main thread here; the frame step runs it
// first thing each frame. Producers keep a Poster, which stays safe to use
// (posts are dropped) after the world is gone.
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MainThreadDispatcher {
 public:
  struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> items;
    bool open = true;
  };
  class Poster {
   public:
    Poster() = default;
    explicit Poster(std::shared_ptr<Queue> q) : queue_(std::move(q)) {}
    // False when the world is gone and the work was dropped.
    bool Post(std::function<void()> work) const;

   private:
    std::shared_ptr<Queue> queue_;
  };

  MainThreadDispatcher();
  ~MainThreadDispatcher();

  Poster GetPoster() const { return Poster(queue_); }
  bool Post(std::function<void()> work) const { return GetPoster().Post(std::move(work)); }
  // Runs everything posted so far, in order; work posted meanwhile waits.
  size_t Drain();
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

 private:
  std::shared_ptr<Queue> queue_;
  std::thread::id mainThread_;
};

}  // namespace engine
