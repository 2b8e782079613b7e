#include "game/gameplay/FastMotionBlur.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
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

namespace {
const std::shared_ptr<engine::Texture>& WhiteTexture() {
  static const auto white =
      std::make_shared<engine::Texture>("white", 1, 1, std::vector<uint8_t>{255, 255, 255, 255});
  return white;
}
}  // namespace

void FastMotionBlur::Start() { Prepare(); }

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
