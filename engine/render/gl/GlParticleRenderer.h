#pragma once
// Draws live particles as camera-facing soft discs, one call for all of
// them: systems far to near (so nearer smoke covers farther fire), blended
// over the world and depth-tested against it without writing depth. No more
// than the quality's particle budget is drawn. Each particle is a quad of
// four vertices rather than an instance: a software renderer sets up every
// instance of a draw on its own, at a cost above that of the quad itself.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlStreamBuffer.h"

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
  // The corner comes from the vertex's index within its quad.
  struct Vertex {
    float positionSize[4];
    uint8_t color[4];
  };
  GLuint vao_ = 0;
  GlStreamBuffer vertices_{GL_ARRAY_BUFFER};
  GLuint pointsAt_ = 0;  // the buffer the vertex array reads
  GLuint indices_ = 0;
  size_t quadIndices_ = 0;   // quads indices_ holds
  std::vector<Vertex> scratch_;
  std::vector<std::pair<float, const ParticleSystem*>> order_;
};

}  // namespace engine
