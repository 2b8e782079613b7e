#pragma once
// Draws live particles as camera-facing soft discs, one instanced call for
// all of them: systems far to near (so nearer smoke covers farther fire),
// blended over the world and depth-tested against it without writing depth.
// No more than the quality's particle budget is drawn.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

class ParticleSystem;

class GlParticleRenderer {
 public:
  GlParticleRenderer();
  ~GlParticleRenderer();
  GlParticleRenderer(const GlParticleRenderer&) = delete;
  GlParticleRenderer& operator=(const GlParticleRenderer&) = delete;

  // The particle program must be in use with its camera and fog uniforms
  // set. Returns how many particles were drawn.
  int Draw(const std::vector<const ParticleSystem*>& systems, const Vector3& eye, int budget);

 private:
  struct Instance {
    float positionSize[4];
    float color[4];
  };
  GLuint vao_ = 0;
  GLuint corners_ = 0;
  GLuint instances_ = 0;
  size_t capacity_ = 0;
  std::vector<Instance> scratch_;
  std::vector<std::pair<float, const ParticleSystem*>> order_;
};

}  // namespace engine
