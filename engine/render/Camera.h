#pragma once
// A viewpoint the renderer draws each frame, looking along its object's +Z
// with +Y up. Cameras draw in order of `depth` (lowest first), each into its
// `rect` of the screen (0..1 across and up). Camera::main() is the enabled
// camera tagged "MainCamera", else the first enabled one.
//
// Matrices follow the OpenGL convention: worldToCameraMatrix looks down -Z
// and projectionMatrix maps that to clip space (-1..1 depth). Screen points
// are pixels from the bottom-left of the screen, with z the distance in
// front of the camera in world units.
//
// Behaviours on the camera's object that derive from ImageEffect get the
// rendered frame each frame, in component order (see ImageEffect).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Color.h"

namespace engine {

enum class CameraClearFlags {
  Skybox,      // the sky gradient of RenderSettings
  SolidColor,  // backgroundColor
  Depth,       // keep the colour, clear the depth (a camera drawn on top)
  Nothing,
};

class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height, world units
  float depth = 0;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  Vector4 rect{0, 0, 1, 1};  // x, y, width, height of the screen, 0..1

  static Camera* main();
  // Enabled cameras, in the order they were enabled.
  static std::vector<Camera*> allCameras();
  static int allCamerasCount();

  // The camera's part of the screen, in pixels: x, y, width, height.
  Vector4 pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Matrix4 projectionMatrix() const;
  Matrix4 worldToCameraMatrix() const;
  Matrix4 cameraToWorldMatrix() const;
  // projection x world-to-camera.
  Matrix4 viewProjectionMatrix() const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Near and far planes as the projection uses them: a bad pair (near at or
  // below 0, far not beyond near) is corrected with one log line.
  void ClipPlanes(float& nearPlane, float& farPlane) const;

  mutable bool warnedPlanes_ = false;
};

}  // namespace engine
