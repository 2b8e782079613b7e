#pragma once
// What draws the frames: the OpenGL renderer in a window, the headless one
// in tests and batch runs. The RenderPipeline decides what is drawn, where
// and in which order; a backend only turns that into pixels.
#include "engine/core/Math.h"
#include "engine/render/CameraFrame.h"
#include "engine/render/RenderTarget.h"

namespace engine {

class Material;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  virtual void BeginFrame(RenderTarget& /*screen*/) {}
  // Clears `viewport` (x, y, width, height in pixels) of `target` as the
  // camera's clear flags say, then draws the frame's contents into it.
  virtual void DrawCamera(const CameraFrame& frame, RenderTarget& target, const Vector4& viewport) = 0;
  // Copies `source` over `viewport` of `destination`, through `material`'s
  // shader pass `pass` when a material is given (-1: every pass).
  virtual void Blit(const RenderTarget& source, RenderTarget& destination, const Vector4& viewport,
                    const Material* material, int pass) = 0;
  virtual void EndFrame(RenderTarget& /*screen*/) {}
  // A still world is drawn once. A backend that can keep the world's
  // picture (without the UI) says so here; the pipeline then asks it to keep
  // a frame it has just drawn whose world may stand still, and in the next
  // frames whose world would look the same, to show the kept one instead of
  // drawing. KeepWorld: false when it could not keep it. ShowKeptWorld
  // stands in for BeginFrame .. EndFrame; false when it holds no picture
  // (then the frame is drawn as usual).
  virtual bool CanKeepWorld() const { return false; }
  virtual bool KeepWorld(RenderTarget& /*screen*/) { return false; }
  virtual bool ShowKeptWorld(RenderTarget& /*screen*/) { return false; }
  // The pool freed a target: drop whatever backs it.
  virtual void TargetFreed(RenderTarget& /*target*/) {}
};

}  // namespace engine
