/*
 * Passes work between threads through a queue that the dispatcher and its Posters share, so the
 * mutex outlives the dispatcher and a late Post finds the queue closed.
 */
#include "engine/core/MainThreadDispatcher.h"

namespace engine {

bool MainThreadDispatcher::Poster::Post(std::function<void()> work) const {
  if (!queue_) return false;
  std::lock_guard lock(queue_->mutex);
  if (!queue_->open) return false;
  queue_->items.push_back(std::move(work));
  return true;
}

MainThreadDispatcher::MainThreadDispatcher()
    : queue_(std::make_shared<Queue>()), mainThread_(std::this_thread::get_id()) {}

MainThreadDispatcher::~MainThreadDispatcher() {
  std::lock_guard lock(queue_->mutex);
  queue_->open = false;
  queue_->items.clear();
}

size_t MainThreadDispatcher::Drain() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(queue_->mutex);
    // Swapping first lets the work run unlocked, so it may itself call Post.
    work.swap(queue_->items);
  }
  for (auto& fn : work) fn();
  return work.size();
}

}  // namespace engine
