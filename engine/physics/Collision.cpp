/*
 * Accessors of a collision report that still return something usable when the other object is null
 * or the contact index is wrong.
 */
#include "engine/physics/Collision.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform* Collision::transform() const { return gameObject ? gameObject->transform() : nullptr; }

const std::string& Collision::tag() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  return gameObject ? gameObject->tag() : none;
}

const ContactPoint& Collision::GetContact(int index) const {
  static const ContactPoint none{};
  // Negative values are refused here, before the cast to size_t would turn them into huge indices.
  if (index < 0 || index >= contactCount()) {
    Debug::LogError("Collision::GetContact(" + std::to_string(index) + "): there are " +
                    std::to_string(contactCount()) + " contacts");
    return none;
  }
  return contacts[static_cast<size_t>(index)];
}

}  // namespace engine
