#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform* Collision::transform() const { return gameObject ? gameObject->transform() : nullptr; }

const std::string& Collision::tag() const {
  static const std::string none;
  return gameObject ? gameObject->tag() : none;
}

}  // namespace engine
