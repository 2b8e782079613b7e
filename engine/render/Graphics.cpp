/*
 * Forwards image-effect blits unchanged to the current world's RenderPipeline, so Graphics itself
 * holds no state.
 */
#include "engine/render/Graphics.h"

#include "engine/core/World.h"
#include "engine/render/RenderPipeline.h"

namespace engine {

void Graphics::Blit(const RenderTarget& source, RenderTarget& destination, const Material* material, int pass) {
  World::Current().Subsystem<RenderPipeline>().Blit(source, destination, material, pass);
}

}  // namespace engine
