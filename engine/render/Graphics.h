#pragma once
// Drawing calls for image effects, through the current world's renderer.
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"

namespace engine {

class Graphics {
 public:
  // Copies `source` into `destination`, through `material`'s shader pass
  // `pass` if a material is given (-1: all its passes). Headless, the pixels
  // are copied and the shader is not run.
  static void Blit(const RenderTarget& source, RenderTarget& destination, const Material* material = nullptr,
                   int pass = -1);
};

}  // namespace engine
