#pragma once
// A checked link from a physics component to its record in the physics
// world: a slot and the serial the slot had when it was handed out. A slot
// reused for something else carries another serial, so stale handles miss.
#include <cstdint>

namespace engine {

struct PhysicsHandle {
  int slot = -1;
  uint32_t serial = 0;

  bool valid() const { return slot >= 0; }
  void Reset() { *this = PhysicsHandle{}; }
};

}  // namespace engine
