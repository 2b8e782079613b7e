/*
 * Projects the cube around each lamp's sphere to a rectangle of tiles and sets the lamp's bit in
 * those tiles' masks. Build clears and refills the whole grid on each call, row by row from the
 * bottom of the screen. Testing the cube instead of the sphere can add tiles the lamp does not
 * reach.
 */
#include "engine/render/gl/LightTileGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool LightTileGrid::TileRect(const Vector4& pr, const Matrix4& vp, int width, int height, int& x0, int& y0, int& x1,
                             int& y1) {
  const int tx = (width + kTileSize - 1) / kTileSize, ty = (height + kTileSize - 1) / kTileSize;
  const Vector3 c(pr);
  const float r = pr.w;
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  int outside[6] = {0, 0, 0, 0, 0, 0};  // corners beyond each clip plane
  bool nearEye = false;
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner = c + Vector3((i & 1) ? r : -r, (i & 2) ? r : -r, (i & 4) ? r : -r);
    const Vector4 clip = vp * Vector4(corner, 1.0f);
    for (int a = 0; a < 3; ++a) {
      outside[a * 2] += clip[a] < -clip.w;
      outside[a * 2 + 1] += clip[a] > clip.w;
    }
    if (clip.w <= 1e-4f) {
      nearEye = true;  // a corner at or behind the eye: its projection means nothing
      continue;
    }
    for (int a = 0; a < 2; ++a) {
      lo[a] = std::min(lo[a], clip[a] / clip.w);
      hi[a] = std::max(hi[a], clip[a] / clip.w);
    }
  }
  // The cube is off screen only when all eight corners lie beyond the same plane; corners beyond
  // different planes may still span the view. This runs before the nearEye case, so a cube wholly
  // behind the near plane is dropped, not spread over every tile.
  for (int p = 0; p < 6; ++p) {
    if (outside[p] == 8) return false;
  }
  if (nearEye) {
    x0 = y0 = 0;
    x1 = tx - 1;
    y1 = ty - 1;
    return true;
  }
  auto tile = [](float ndc, int pixels, int tiles) {
    const float px = (ndc * 0.5f + 0.5f) * static_cast<float>(pixels);
    // At 1920 pixels, ndc 0 gives pixel 960 and tile 30; ndc 1 gives 60, clamped to the last tile,
    // 59.
    return std::clamp(static_cast<int>(std::floor(px / kTileSize)), 0, tiles - 1);
  };
  x0 = tile(lo[0], width, tx);
  x1 = tile(hi[0], width, tx);
  y0 = tile(lo[1], height, ty);
  y1 = tile(hi[1], height, ty);
  return true;
}

void LightTileGrid::Build(const GlLightSet& lights, const Matrix4& vp, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  tilesX_ = (width + kTileSize - 1) / kTileSize;
  tilesY_ = (height + kTileSize - 1) / kTileSize;
  masks_.assign(static_cast<size_t>(tilesX_) * tilesY_, 0);
  for (int i = 0; i < lights.pointCount; ++i) {
    int x0, y0, x1, y1;
    if (!TileRect(lights.pointPositionRange[static_cast<size_t>(i)], vp, width, height, x0, y0, x1, y1)) continue;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) masks_[static_cast<size_t>(y) * tilesX_ + x] |= static_cast<uint16_t>(1u << i);
    }
  }
}

}  // namespace engine
