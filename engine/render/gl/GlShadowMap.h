#pragma once
// The sun's shadow map: a depth texture drawn from the sun's point of view
// over the part of a camera's view within the quality's shadow distance.
// Fit() chooses that view: an orthographic box around a sphere holding the
// camera's view slice (so it does not change size as the camera turns),
// moved only in whole shadow-map texels (so edges do not crawl as it moves),
// and deep enough towards the sun to catch casters outside the view.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

class GlShadowMap {
 public:
  struct View {
    Vector3 eye{0, 0, 0};
    Vector3 forward{0, 0, 1};
    Vector3 up{0, 1, 0};
    Vector3 right{1, 0, 0};
    float tanHalfFovY = 0.577f;
    float aspect = 16.0f / 9.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    bool orthographic = false;
    float orthographicHalfHeight = 5.0f;
  };
  struct Fitted {
    Matrix4 viewProjection{1.0f};  // world to the map's clip space
    float texelWorldSize = 0;      // world units one texel covers
    float reach = 0;               // how far from the eye shadows are drawn
  };
  // How far behind the view towards the sun casters are still caught.
  static constexpr float kCasterReach = 120.0f;

  // `sunDirection` is the way the light travels; `distance` the shadow distance.
  static Fitted Fit(const View& view, const Vector3& sunDirection, float distance, int mapSize);

  // How far a receiver looks up the map away from its own surface, against
  // the blotches a surface casts on itself: along its normal, `normal` plus
  // `normalSlope` x sin of its angle to the sun (world units), and towards
  // the sun, `depthSlope` x tan of that angle (the map's depth units). Both
  // grow with the texel and the filter's reach, so every quality level's map
  // gets its own; a `soft` filter reads further out than a hard one.
  struct Bias {
    float normal = 0;
    float normalSlope = 0;
    float depthSlope = 0;
  };
  static Bias BiasFor(const Fitted& fitted, int mapSize, bool soft);

  GlShadowMap() = default;
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  // (Re)allocates for `size` texels a side; 0 frees it. False if GL refused.
  // With `sixteenBit` the depths take 16 bits instead of 24: a software
  // renderer clears and tests them in a third less time, and over a map's
  // depth range 16 bits still resolve millimetres.
  bool Resize(int size, bool sixteenBit = false);
  int size() const { return size_; }
  // Counts the allocations: a new one holds no picture yet.
  uint64_t generation() const { return generation_; }
  GLuint framebuffer() const { return framebuffer_; }
  GLuint depthTexture() const { return depth_; }

 private:
  void Free();

  int size_ = 0;
  bool sixteenBit_ = false;
  uint64_t generation_ = 0;
  GLuint framebuffer_ = 0;
  GLuint depth_ = 0;
};

}  // namespace engine
