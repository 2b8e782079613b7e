#pragma once
// Temporary render targets for image effects, from the current world's pool:
// take one for a pass, give it back when done (the same frame). A target
// that goes unused for a few frames is freed.
#include "engine/render/RenderTarget.h"

namespace engine {

class RenderTargets {
 public:
  static RenderTarget* GetTemporary(int width, int height, int depthBits = 0,
                                    RenderTextureFormat format = RenderTextureFormat::Default);
  static void ReleaseTemporary(RenderTarget* target);
  // A pooled target by id (as materials hold them); null once freed.
  static RenderTarget* Find(uint32_t id);
};

}  // namespace engine
