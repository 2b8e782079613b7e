#pragma once
// The lights one camera's surfaces take: the sun (the brightest directional
// light; it alone casts shadows) and up to kMaxPointLights lamps, the ones
// that matter most to what the camera sees — lamps whose reach takes in the
// camera first, then by brightness over distance. Lamps beyond the cut still
// light nothing rather than flicker in and out by the order they were made.
#include <array>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/gl/GlShaderLibrary.h"

namespace engine {

class Light;

class GlLightSet {
 public:
  static constexpr int kMaxPointLights = GlShaderLibrary::kMaxPointLights;

  bool hasSun = false;
  Vector3 sunDirection{0, -1, 0};  // the way the light travels
  Vector3 sunColor{0, 0, 0};       // colour x intensity
  bool sunShadows = false;
  int pointCount = 0;
  std::array<Vector4, kMaxPointLights> pointPositionRange{};  // xyz position, w range
  std::array<Vector4, kMaxPointLights> pointColor{};          // rgb colour x intensity

  static GlLightSet Gather(const std::vector<const Light*>& lights, const Vector3& eye);
};

}  // namespace engine
