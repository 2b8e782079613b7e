/*
 * Answers the renderer's calls with plain pixel writes on a RenderTarget. BeginFrame, DrawCamera
 * and Blit share counters_, which this code only adds to, so totals run on across frames.
 * DrawCamera and Blit both cut the float viewport down to whole pixels before they write.
 */
#include "engine/render/HeadlessRenderBackend.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

namespace engine {

void HeadlessRenderBackend::BeginFrame(RenderTarget& /*screen*/) { ++counters_.frames; }

void HeadlessRenderBackend::DrawCamera(const CameraFrame& frame, RenderTarget& target, const Vector4& viewport) {
  ++counters_.cameras;
  counters_.draws += frame.draws.size();
  counters_.particles += static_cast<uint64_t>(frame.particleCount);
  const int x = static_cast<int>(viewport.x), y = static_cast<int>(viewport.y);
  const int w = static_cast<int>(viewport.z), h = static_cast<int>(viewport.w);
  switch (frame.camera->clearFlags) {
    case CameraClearFlags::SolidColor:
      target.FillRect(x, y, w, h, frame.camera->backgroundColor);
      break;
    case CameraClearFlags::Skybox:
      target.FillRect(x, y, w, h, World::Current().Subsystem<RenderSettings>().skyHorizonColor);
      break;
    // Neither flag touches colour, so what an earlier camera left in the rectangle stays.
    case CameraClearFlags::Depth:
    case CameraClearFlags::Nothing:
      break;
  }
}

void HeadlessRenderBackend::Blit(const RenderTarget& source, RenderTarget& destination, const Vector4& viewport,
                                 const Material* /*material*/, int /*pass*/) {
  ++counters_.blits;
  const int x = static_cast<int>(viewport.x), y = static_cast<int>(viewport.y);
  const int w = static_cast<int>(viewport.z), h = static_cast<int>(viewport.w);
  // A single-colour source needs no sampling; its first pixel gives the fill colour.
  if (source.uniform()) {
    destination.FillRect(x, y, w, h, source.GetPixel(0, 0));
    return;
  }
  // Copying a target onto itself would read pixels this loop has already overwritten.
  if (&source == &destination) return;
  // Nearest sample of the source stretched over the viewport.
  for (int row = 0; row < h; ++row) {
    // Sampled at pixel centres: with a source height of 4 and h of 2, rows 0 and 1 read source
    // rows 1 and 3.
    const int sy = static_cast<int>((row + 0.5f) * source.height() / h);
    for (int col = 0; col < w; ++col) {
      const int sx = static_cast<int>((col + 0.5f) * source.width() / w);
      destination.SetPixel(x + col, y + row, source.GetPixel(sx, sy));
    }
  }
}

}  // namespace engine
