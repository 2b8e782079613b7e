#pragma once
// Turns the pairs found touching in each step into enter and exit events:
// a pair reports once when it starts touching and once when it stops, not
// while it stays in touch. Knows colliders only by record slot and serial.
// Internal to the physics package.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class ContactTracker {
 public:
  struct Side {
    int slot = -1;
    uint32_t serial = 0;
  };
  struct Point {
    Vector3 point{0};
    Vector3 normalOnB{0, 1, 0};  // from b towards a
    float distance = 0;
  };
  enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
  struct Event {
    Kind kind = Kind::TriggerEnter;
    Side a, b;
    Vector3 relativeVelocity{0};  // b's velocity minus a's
    std::vector<Point> points;    // collision enters only
  };

  void BeginStep();
  // A pair in touch this step. Returns the enter event when the pair is new
  // (so the caller may add contact points), else null.
  Event* Touch(const Side& a, const Side& b, bool trigger);
  // Pairs not touched since BeginStep become exit events.
  void EndStep();
  // A collider left the world: its pairs go without exit events.
  void Forget(uint32_t serial);
  std::vector<Event> TakeEvents();
  size_t pairCount() const { return pairs_.size(); }

 private:
  struct Pair {
    Side a, b;
    bool trigger = false;
    uint64_t stamp = 0;
    int enterEvent = -1;  // index into events_ during the step that made it
  };
  static uint64_t Key(uint32_t x, uint32_t y);

  std::unordered_map<uint64_t, Pair> pairs_;
  std::vector<Event> events_;
  uint64_t stamp_ = 0;
};

}  // namespace engine
