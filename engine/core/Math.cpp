/*
 * Builds placing matrices and converts between Euler angles in degrees and quaternions.
 */
#include "engine/core/Math.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Matrix4 TranslationMatrix(const Vector3& p) { return glm::translate(Matrix4(1.0f), p); }

Matrix4 TurnedMatrix(const Vector3& p, float degrees, const Vector3& axis) {
  // The turn is multiplied on the right, so a vertex is turned about the part's own origin before
  // the move.
  return glm::rotate(TranslationMatrix(p), glm::radians(degrees), axis);
}

Quaternion EulerDegrees(float x, float y, float z) {
  // Most turns are about one axis; a zero angle's factor is the identity.
  Quaternion q = y != 0.0f ? glm::angleAxis(glm::radians(y), Vector3(0, 1, 0)) : IdentityRotation();
  if (x != 0.0f) q = q * glm::angleAxis(glm::radians(x), Vector3(1, 0, 0));
  if (z != 0.0f) q = q * glm::angleAxis(glm::radians(z), Vector3(0, 0, 1));
  return q;
}

Vector3 ToEulerDegrees(const Quaternion& q) {
  // Inverse of EulerDegrees' Y-X-Z composition.
  const Matrix4 m = glm::mat4_cast(q);
  // GLM indexes column first: m[2] is where +Z ends up, and its y is minus the sine of the x
  // angle.
  const float sx = -m[2][1];
  float x, y, z;
  if (std::fabs(sx) < 0.9999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near straight up or down, y and z turn about the same axis, so z is set to 0 and y carries
    // the whole turn.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  // Negative angles come back a full turn higher: -30 reads as 330.
  auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace engine
