#pragma once
// The backend without a GPU: it clears targets to their camera's clear
// colour and copies pixels for blits (no shader runs), and counts what it
// was asked to draw, so tests see the frame's shape and cost nothing for
// what no one will look at.
#include <cstdint>

#include "engine/render/RenderBackend.h"

namespace engine {

class HeadlessRenderBackend : public RenderBackend {
 public:
  struct Counters {
    uint64_t frames = 0;
    uint64_t cameras = 0;
    uint64_t draws = 0;
    uint64_t particles = 0;
    uint64_t blits = 0;
  };

  void BeginFrame(RenderTarget& screen) override;
  void DrawCamera(const CameraFrame& frame, RenderTarget& target, const Vector4& viewport) override;
  void Blit(const RenderTarget& source, RenderTarget& destination, const Vector4& viewport, const Material* material,
            int pass) override;

  const Counters& counters() const { return counters_; }

 private:
  Counters counters_;
};

}  // namespace engine
