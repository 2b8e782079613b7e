#pragma once
// Which lamps reach which part of the picture. The target is cut into
// square tiles; each lamp goes into the tiles its sphere of reach covers on
// the screen, so a pixel's surface shader lights it with its tile's few
// lamps instead of every lamp the camera took. Software renderers pay per
// pixel for every light; this keeps the police car's lamps to the pixels
// around the car.
//
// masks() is the grid as the shaders read it (a 16-bit integer texture, one
// texel a tile): bit i set when lamp i of the GlLightSet reaches the tile.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/gl/GlLightSet.h"

namespace engine {

class LightTileGrid {
 public:
  static constexpr int kTileSize = 32;  // pixels
  static_assert(GlLightSet::kMaxPointLights <= 16, "a tile's mask has 16 bits");

  // `width` and `height` are the camera's viewport in target pixels.
  void Build(const GlLightSet& lights, const Matrix4& viewProjection, int width, int height);

  int tilesX() const { return tilesX_; }
  int tilesY() const { return tilesY_; }
  const std::vector<uint16_t>& masks() const { return masks_; }
  uint16_t Mask(int tileX, int tileY) const { return masks_[static_cast<size_t>(tileY) * tilesX_ + tileX]; }

  // The tiles (inclusive) a sphere covers, conservatively; false when it is
  // wholly off screen. A sphere around or behind the eye covers everything.
  static bool TileRect(const Vector4& positionRange, const Matrix4& viewProjection, int width, int height,
                       int& x0, int& y0, int& x1, int& y1);

 private:
  int tilesX_ = 0, tilesY_ = 0;
  std::vector<uint16_t> masks_;
};

}  // namespace engine
