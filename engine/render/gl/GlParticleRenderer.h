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

  // Sorts and sends the particles to draw; returns how many. Done before
  // the camera's world is drawn, so that the driver has the data before it
  // has the world's draws to work through.
  int Prepare(const std::vector<const ParticleSystem*>& systems, const Vector3& eye, int budget);
  // Draws what Prepare sent. The particle program must be in use with its
  // camera and fog uniforms set.
  void Draw();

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
  size_t prepared_ = 0;      // quads sent for the next Draw
  std::vector<Vertex> scratch_;
  std::vector<std::pair<float, const ParticleSystem*>> order_;
};

}  // namespace engine
