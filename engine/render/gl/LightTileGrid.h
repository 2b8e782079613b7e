#pragma once
// Which lamps reach which part of the picture. The target is cut into
// square tiles; each lamp goes into the tiles its sphere of reach covers on
// the screen, so a pixel's surface shader loops over its tile's few lamps
// instead of every lamp the camera took. Software renderers pay per pixel
// for every light in the loop; this keeps the police car's lamps to the
// pixels around the car.
//
// texels() is the grid as the shaders read it (an 8-bit integer texture):
// per tile kStride texels in a row, the lamp count first, then the lamps'
// indices into the GlLightSet.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/gl/GlLightSet.h"

namespace engine {

class LightTileGrid {
 public:
  static constexpr int kTileSize = 32;  // pixels
  static constexpr int kStride = 1 + GlLightSet::kMaxPointLights;

  // `width` and `height` are the camera's viewport in target pixels.
  void Build(const GlLightSet& lights, const Matrix4& viewProjection, int width, int height);

  int tilesX() const { return tilesX_; }
  int tilesY() const { return tilesY_; }
  int textureWidth() const { return tilesX_ * kStride; }
  const std::vector<uint8_t>& texels() const { return texels_; }
  int Count(int tileX, int tileY) const;
  int Light(int tileX, int tileY, int k) const;

  // The tiles (inclusive) a sphere covers, conservatively; false when it is
  // wholly off screen. A sphere around or behind the eye covers everything.
  static bool TileRect(const Vector4& positionRange, const Matrix4& viewProjection, int width, int height,
                       int& x0, int& y0, int& x1, int& y1);

 private:
  int tilesX_ = 0, tilesY_ = 0;
  std::vector<uint8_t> texels_;
};

}  // namespace engine
