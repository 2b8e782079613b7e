#pragma once
// Camera motion blur for the boost, an image effect on the driving camera;
// the boost button switches it on and off by enabling the component. Each
// frame it hands its material the matrix from this frame's view-projection
// to the last one, and renders in two passes of the material's shader:
// pass 0 into a blur buffer FastFilter times smaller than the screen, pass 1
// composing the frame with that buffer through the mask.
//
// It has to read as speed without hiding the road: the shader keeps the
// middle of the view (the road ahead and the car) sharp and streaks towards
// the edges, and the strength handed to it rises with how fast the camera
// travels, so a boost from a crawl starts clean and builds up. The streaks'
// length is that of a 1/60 s shutter whatever the frame rate.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/ImageEffect.h"

namespace engine {
class Camera;
class Material;
class Texture;
}  // namespace engine

namespace game {

class FastMotionBlur : public engine::ImageEffect {
 public:
  // How far into the view the blurred motion is measured, 0 to 1.
  float Distance = 0;
  // The divisor of the blur buffer's size; below 1 counts as 1.
  int FastFilter = 4;
  // A two-pass effect material (the renderer's "FastMotionBlur").
  std::shared_ptr<engine::Material> motionBlurMaterial;
  // Where the blur may show (red channel); empty: everywhere.
  std::shared_ptr<engine::Texture> mask;

  static const std::string currentToPreviousViewProjectionMatrixID;
  static const std::string distanceID;
  static const std::string blurTexID;
  static const std::string maskTexID;
  static const std::string strengthID;
  static const std::string frameScaleID;
  static const std::string aspectID;

  // The camera speed (world units a second) below which nothing blurs, and
  // the one from which the blur is at full strength.
  static constexpr float kCalmSpeed = 18.0f;
  static constexpr float kFullSpeed = 55.0f;
  // The strength handed to the shader for a camera moving at `speed`.
  static float StrengthAtSpeed(float speed);

  void OnRenderImage(engine::RenderTarget& source, engine::RenderTarget& destination) override;

  const engine::Matrix4& previousViewProjection() const { return previousViewProjection_; }
  const engine::Matrix4& currentToPreviousViewProjection() const { return currentToPreviousViewProjection_; }

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  void Prepare();

  engine::Ref<engine::Camera> camera_;
  engine::Matrix4 previousViewProjection_{0.0f};
  engine::Matrix4 currentViewProjection_{0.0f};
  engine::Matrix4 currentToPreviousViewProjection_{0.0f};
  // Where the camera was at the last frame drawn; unset right after enabling.
  engine::Vector3 previousPosition_{0.0f};
  bool hasPreviousPosition_ = false;
};

}  // namespace game
