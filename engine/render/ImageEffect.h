#pragma once
// A post-render effect on a camera (motion blur, colour grading). Put one on
// the camera's object: after that camera has drawn, OnRenderImage receives
// the frame in `source` and must write the result to `destination`, usually
// with Graphics::Blit through its material. Several effects chain in
// component order, the last one writing to the screen. Only active and
// enabled effects run, so switching `enabled` switches the effect. Targets
// taken from RenderTargets::GetTemporary go back with ReleaseTemporary in
// the same frame.
#include "engine/core/Behaviour.h"
#include "engine/render/RenderTarget.h"

namespace engine {

class ImageEffect : public Behaviour {
 public:
  virtual void OnRenderImage(RenderTarget& source, RenderTarget& destination) = 0;
};

}  // namespace engine
