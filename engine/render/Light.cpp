/*
 * Registers a light with the world's render pipeline while it is enabled; removal tolerates a
 * missing pipeline.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/RenderPipeline.h"

namespace engine {

void Light::OnEnable() { World::Current().Subsystem<RenderPipeline>().Add(this); }

void Light::OnDisable() {
  if (RenderPipeline* pipeline = World::Current().GetSubsystem<RenderPipeline>()) pipeline->Remove(this);
}

}  // namespace engine
