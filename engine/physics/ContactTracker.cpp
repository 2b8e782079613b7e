/*
 * Keeps the set of touching pairs between steps and derives events from how it changes. BeginStep
 * advances a stamp, Touch marks pairs with it, and EndStep removes those left with an older stamp
 * and queues their exits. Events pile up until TakeEvents empties the list.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <utility>

namespace engine {

uint64_t ContactTracker::Key(uint32_t x, uint32_t y) {
  if (x > y) std::swap(x, y);
  // Ordering the serials first makes the key symmetric: 7 and 3 give the same key as 3 and 7, with
  // 3 in the high half.
  return (static_cast<uint64_t>(x) << 32) | y;
}

void ContactTracker::BeginStep() { ++stamp_; }

ContactTracker::Event* ContactTracker::Touch(const Side& a, const Side& b, bool trigger) {
  const uint64_t key = Key(a.serial, b.serial);
  auto [it, isNew] = pairs_.try_emplace(key);
  Pair& pair = it->second;
  if (!isNew) {
    // A pair can be touched several times in a step, once per contact point; if it began in this
    // step, each call returns the same enter event so that points add up.
    if (pair.stamp == stamp_) return pair.enterEvent >= 0 ? &events_[static_cast<size_t>(pair.enterEvent)] : nullptr;
    pair.stamp = stamp_;
    pair.enterEvent = -1;
    return nullptr;
  }
  pair.a = a;
  pair.b = b;
  pair.trigger = trigger;
  pair.stamp = stamp_;
  // Kept as an index because the vector may move its events as it grows. For the same reason, a
  // returned pointer holds only until another event is added.
  pair.enterEvent = static_cast<int>(events_.size());
  Event& e = events_.emplace_back();
  e.kind = trigger ? Kind::TriggerEnter : Kind::CollisionEnter;
  e.a = a;
  e.b = b;
  return &e;
}

void ContactTracker::EndStep() {
  std::vector<std::pair<uint64_t, Pair>> lost;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.stamp != stamp_) {
      lost.emplace_back(it->first, it->second);
      it = pairs_.erase(it);
    } else {
      // The index means nothing once TakeEvents has handed the list over.
      it->second.enterEvent = -1;
      ++it;
    }
  }
  // Hash order is no order: report exits by pair so runs repeat exactly.
  std::sort(lost.begin(), lost.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& [key, pair] : lost) {
    Event& e = events_.emplace_back();
    e.kind = pair.trigger ? Kind::TriggerExit : Kind::CollisionExit;
    e.a = pair.a;
    e.b = pair.b;
  }
}

// Erasing the pair here keeps EndStep from finding it stale and queuing an exit for a collider
// that has gone.
void ContactTracker::Forget(uint32_t serial) {
  std::erase_if(pairs_, [serial](const auto& entry) {
    return entry.second.a.serial == serial || entry.second.b.serial == serial;
  });
}

std::vector<ContactTracker::Event> ContactTracker::TakeEvents() { return std::exchange(events_, {}); }

}  // namespace engine
