#pragma once
// Which colliders a ray or sphere cast may hit.
#include <cstdint>

namespace engine {

class Rigidbody;

struct QueryFilter {
  uint32_t layerMask = ~0u;  // bit n set: objects on layer n are hit
  bool hitTriggers = false;
  const Rigidbody* ignoreBody = nullptr;  // e.g. the caster's own car
};

}  // namespace engine
