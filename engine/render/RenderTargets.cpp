/*
 * Forwards each call to the pool of the current world's pipeline, looked up every time, so a
 * target must go back while its own world is current.
 */
#include "engine/render/RenderTargets.h"

#include "engine/core/World.h"
#include "engine/render/RenderPipeline.h"

namespace engine {

namespace {
RenderTargetPool& Pool() { return World::Current().Subsystem<RenderPipeline>().targets(); }
}  // namespace

RenderTarget* RenderTargets::GetTemporary(int width, int height, int depthBits, RenderTextureFormat format) {
  return Pool().Get(width, height, depthBits, format);
}

void RenderTargets::ReleaseTemporary(RenderTarget* target) {
  // The pool would log an error for null.
  if (target) Pool().Release(target);
}

RenderTarget* RenderTargets::Find(uint32_t id) { return Pool().Find(id); }

}  // namespace engine
