/*
 * Registers enabled cameras with the render pipeline and derives matrices and point conversions
 * from the public fields and the object's transform. Matrices and rectangles are not cached, so a
 * changed field shows in the next query. World points go through view and clip space to viewport
 * coordinates, then through pixelRect to screen pixels; the way back undoes these steps in
 * reverse.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderPipeline.h"

namespace engine {

void Camera::OnEnable() { World::Current().Subsystem<RenderPipeline>().Add(this); }

void Camera::OnDisable() {
  if (RenderPipeline* pipeline = World::Current().GetSubsystem<RenderPipeline>()) pipeline->Remove(this);
}

Camera* Camera::main() {
  const std::vector<Camera*> cameras = allCameras();
  for (Camera* c : cameras) {
    if (c->CompareTag("MainCamera")) return c;
  }
  return cameras.empty() ? nullptr : cameras.front();
}

std::vector<Camera*> Camera::allCameras() {
  RenderPipeline* pipeline = World::Current().GetSubsystem<RenderPipeline>();
  return pipeline ? pipeline->cameras() : std::vector<Camera*>{};
}

int Camera::allCamerasCount() { return static_cast<int>(allCameras().size()); }

Vector4 Camera::pixelRect() const {
  const RenderPipeline& pipeline = World::Current().Subsystem<RenderPipeline>();
  const float w = static_cast<float>(pipeline.screenWidth());
  const float h = static_cast<float>(pipeline.screenHeight());
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  const float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
  // Edges are rounded, not widths, so neighbouring cameras meet without a gap: on 101 pixels, a
  // left half covers 0 to 51 and a right half starts at 51 with width 50. The minimum of 1 keeps
  // aspect() and ScreenToViewportPoint from dividing by zero.
  const float px = std::round(x0 * w), py = std::round(y0 * h);
  return {px, py, std::max(1.0f, std::round(x1 * w) - px), std::max(1.0f, std::round(y1 * h) - py)};
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().z); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().w); }

float Camera::aspect() const {
  const Vector4 r = pixelRect();
  return r.z / r.w;
}

void Camera::ClipPlanes(float& nearPlane, float& farPlane) const {
  nearPlane = nearClipPlane;
  farPlane = farClipPlane;
  // The comparisons are negated so that a NaN plane, which fails every comparison, also counts as
  // bad.
  const bool bad = !(nearPlane > 0) || !(farPlane > nearPlane) || !std::isfinite(farPlane);
  if (!bad) return;
  // Near is settled first because far is checked against it: near 0 with far 1000 becomes 0.01 and
  // 1000, near 5 with far 2 becomes 5 and 1005.
  nearPlane = nearPlane > 0 && std::isfinite(nearPlane) ? nearPlane : 0.01f;
  farPlane = farPlane > nearPlane && std::isfinite(farPlane) ? farPlane : nearPlane + 1000.0f;
  if (!warnedPlanes_) {
    warnedPlanes_ = true;
    Debug::LogWarning("Camera '" + gameObject()->name() + "': clip planes near " + std::to_string(nearClipPlane) +
                      ", far " + std::to_string(farClipPlane) + " are unusable; drawing with near " +
                      std::to_string(nearPlane) + ", far " + std::to_string(farPlane));
  }
}

Matrix4 Camera::projectionMatrix() const {
  float n, f;
  ClipPlanes(n, f);
  const float a = aspect();
  if (orthographic) {
    const float h = std::max(orthographicSize, 1e-4f);
    return glm::ortho(-h * a, h * a, -h, h, n, f);
  }
  // At 0 degrees the tangent of the half angle is zero and the projection would divide by it; near
  // 180 it grows without bound. The floor on orthographicSize likewise avoids a view of no height.
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), a, n, f);
}

Matrix4 Camera::worldToCameraMatrix() const {
  // Objects look along +Z; the GL convention looks down -Z.
  const Matrix4 pose = glm::translate(Matrix4(1.0f), transform()->position()) * glm::mat4_cast(transform()->rotation());
  // The pose leaves out the object's scale, so scaling the object does not distort the view. The
  // flip is applied last: a point 5 units ahead goes from z = 5 to z = -5.
  return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(pose);
}

Matrix4 Camera::cameraToWorldMatrix() const { return glm::inverse(worldToCameraMatrix()); }

Matrix4 Camera::viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
  const Vector4 clip = projectionMatrix() * view;
  // In perspective, clip.w is 0 for a point level with the camera, so a tiny value stands in for
  // it. Points behind the camera still get x and y, so callers must check that the returned z is
  // positive.
  const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const Matrix4 inverseProjection = glm::inverse(projectionMatrix());
  const Vector4 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f, -1.0f, 1.0f);
  Vector4 p = inverseProjection * ndc;
  p /= p.w;
  // Orthographic rays are parallel, so x and y hold at any depth and only z is replaced.
  if (orthographic) {
    p.z = -viewport.z;
  } else {
    // A point on the near plane, slid along its ray to the asked distance.
    const float scale = viewport.z / -p.z;
    p = Vector4(Vector3(p) * scale, 1.0f);
  }
  return Vector3(cameraToWorldMatrix() * p);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  const Vector4 r = pixelRect();
  return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  const Vector4 r = pixelRect();
  return {(screen.x - r.x) / r.z, (screen.y - r.y) / r.w, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace engine
