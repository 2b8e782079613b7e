#pragma once
// Vector and rotation types shared by every engine package (GLM underneath).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline Quaternion IdentityRotation() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation from Euler angles in degrees, applied Z, then X, then Y (the usual
// game-engine order, so a yaw of 90 turns +Z towards +X).
Quaternion EulerDegrees(float x, float y, float z);
inline Quaternion EulerDegrees(const Vector3& e) { return EulerDegrees(e.x, e.y, e.z); }
Vector3 ToEulerDegrees(const Quaternion& q);

// Placing matrices for building meshes out of parts: a move to `p`, and a
// move to `p` then a turn of `degrees` about `axis` there.
Matrix4 TranslationMatrix(const Vector3& p);
Matrix4 TurnedMatrix(const Vector3& p, float degrees, const Vector3& axis);

}  // namespace engine
