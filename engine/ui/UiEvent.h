#pragma once
// A list of listeners that a widget calls (a button's click, a slider's new
// value). Listeners added or removed while it is being invoked take effect
// from the next invocation on and the removed ones are not called again. A
// listener given an owner is dropped once that object has been freed, so a
// handler never runs for a screen that no longer exists.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener fn, const Object* owner = nullptr) {
    auto e = std::make_shared<Entry>();
    e->id = ++lastId_;
    e->fn = std::move(fn);
    if (owner) {
      e->owner = owner->LifeToken();
      e->owned = true;
    }
    entries_.push_back(std::move(e));
    return lastId_;
  }
  void RemoveListener(int id) {
    std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) {
      if (e->id != id) return false;
      e->removed = true;
      return true;
    });
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }
  int listenerCount() const { return static_cast<int>(entries_.size()); }

  void Invoke(Args... args) {
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->Gone(); });
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& e : snapshot) {
      if (!e->removed && !e->Gone() && e->fn) e->fn(args...);
    }
  }

 private:
  struct Entry {
    int id = 0;
    Listener fn;
    std::weak_ptr<Liveness> owner;
    bool owned = false;
    bool removed = false;
    bool Gone() const {
      if (!owned) return false;
      auto life = owner.lock();
      return !life || !life->alive;
    }
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  int lastId_ = 0;
};

}  // namespace engine
