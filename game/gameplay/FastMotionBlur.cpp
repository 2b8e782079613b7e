#include "game/gameplay/FastMotionBlur.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTargets.h"
#include "engine/render/Texture.h"

namespace game {

const std::string FastMotionBlur::currentToPreviousViewProjectionMatrixID = "_CurrentToPreviousViewProjectionMatrix";
const std::string FastMotionBlur::distanceID = "_Distance";
const std::string FastMotionBlur::blurTexID = "_BlurTex";
const std::string FastMotionBlur::maskTexID = "_MaskTex";
const std::string FastMotionBlur::strengthID = "_Strength";
const std::string FastMotionBlur::frameScaleID = "_FrameScale";
const std::string FastMotionBlur::aspectID = "_Aspect";

namespace {
const std::shared_ptr<engine::Texture>& WhiteTexture() {
  static const auto white =
      std::make_shared<engine::Texture>("white", 1, 1, std::vector<uint8_t>{255, 255, 255, 255});
  return white;
}
}  // namespace

void FastMotionBlur::Start() { Prepare(); }

// A boost switched on again seconds later must not blur across the gap
// since the last one: its first frame is measured like the very first.
void FastMotionBlur::OnEnable() {
  previousViewProjection_ = engine::Matrix4(0.0f);
  hasPreviousPosition_ = false;
}

float FastMotionBlur::StrengthAtSpeed(float speed) {
  const float t = std::clamp((speed - kCalmSpeed) / (kFullSpeed - kCalmSpeed), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

void FastMotionBlur::Prepare() {
  camera_ = engine::Ref<engine::Camera>(GetComponent<engine::Camera>());
  if (motionBlurMaterial) motionBlurMaterial->SetTexture(maskTexID, mask ? mask : WhiteTexture());
}

void FastMotionBlur::OnRenderImage(engine::RenderTarget& source, engine::RenderTarget& destination) {
  // Switched on in the frame it renders, before its set-up has run.
  if (!camera_) Prepare();
  engine::Material* material = motionBlurMaterial.get();
  const engine::Camera* camera = camera_.Get();
  if (!material || !camera) {
    engine::Graphics::Blit(source, destination);
    return;
  }
  currentViewProjection_ = camera->projectionMatrix() * camera->worldToCameraMatrix();
  currentToPreviousViewProjection_ = previousViewProjection_ * glm::inverse(currentViewProjection_);
  material->SetMatrix(currentToPreviousViewProjectionMatrixID, currentToPreviousViewProjection_);
  material->SetFloat(distanceID, 1 - Distance);
  previousViewProjection_ = currentViewProjection_;

  // What the player sees moves in real time, also in a finish slow-down.
  const float dt = engine::Time::unscaledDeltaTime();
  const engine::Vector3 position = camera->transform()->position();
  const float speed = hasPreviousPosition_ && dt > 0 ? glm::length(position - previousPosition_) / dt : 0.0f;
  previousPosition_ = position;
  hasPreviousPosition_ = true;
  material->SetFloat(strengthID, StrengthAtSpeed(speed));
  // The matrix gives a frame's motion; the streaks are a 1/60 s shutter's.
  material->SetFloat(frameScaleID, dt > 0 ? std::clamp(1.0f / (60.0f * dt), 0.0f, 4.0f) : 1.0f);
  material->SetFloat(aspectID, source.height() > 0 ? static_cast<float>(source.width()) / source.height() : 1.0f);

  const int divisor = std::max(FastFilter, 1);
  engine::RenderTarget* blur = engine::RenderTargets::GetTemporary(std::max(engine::Screen::width() / divisor, 1),
                                                                   std::max(engine::Screen::height() / divisor, 1),
                                                                   0, source.format());
  engine::Graphics::Blit(source, *blur, material, 0);
  material->SetTexture(blurTexID, *blur);
  // The pool keeps a returned target until later frames, so pass 1 still reads it.
  engine::RenderTargets::ReleaseTemporary(blur);
  engine::Graphics::Blit(source, destination, material, 1);
}

}  // namespace game
