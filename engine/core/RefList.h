#pragma once
// An ordered set of weak references, as the per-world registries keep their
// enabled members (cameras, lights, renderers, animators, emitters): members
// join once, leave on request, and read as gone once freed.
#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

template <typename T>
class RefList {
 public:
  void Add(T* item) {
    if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.emplace_back(item);
  }
  void Remove(T* item) {
    std::erase_if(items_, [item](const Ref<T>& r) { return !r || r.Get() == item; });
  }
  // The live members, in the order they joined.
  std::vector<T*> Live() const {
    std::vector<T*> out;
    out.reserve(items_.size());
    for (const Ref<T>& r : items_) {
      if (T* t = r.Get()) out.push_back(t);
    }
    return out;
  }
  // Members may not join or leave from inside `fn`.
  template <typename Fn>
  void ForEach(Fn&& fn) const {
    for (const Ref<T>& r : items_) {
      if (T* t = r.Get()) fn(t);
    }
  }

 private:
  std::vector<Ref<T>> items_;
};

}  // namespace engine
