/*
 * Turns the live particles of several systems into one buffer of quads and draws them with a
 * single indexed call. Prepare sorts, filters and uploads, leaving the quad count in prepared_;
 * Draw then reads that count and the same vertex array. The index list, alike for every quad, is
 * kept between frames and rebuilt only to grow.
 */
#include "engine/render/gl/GlParticleRenderer.h"

#include <algorithm>
#include <cstdint>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Transform.h"

namespace engine {

GlParticleRenderer::GlParticleRenderer() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &indices_);
  glBindVertexArray(vao_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);  // recorded in the vertex array
  glBindVertexArray(0);
}

GlParticleRenderer::~GlParticleRenderer() {
  glDeleteBuffers(1, &indices_);
  glDeleteVertexArrays(1, &vao_);
}

int GlParticleRenderer::Prepare(const std::vector<const ParticleSystem*>& systems, const Vector3& eye, int budget) {
  // Reset first, so that an early return leaves Draw nothing to do.
  prepared_ = 0;
  order_.clear();
  for (const ParticleSystem* ps : systems) {
    if (ps && ps->particleCount() > 0) {
      order_.emplace_back(glm::length(ps->transform()->position() - eye), ps);
    }
  }
  std::stable_sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  scratch_.clear();
  const size_t limit = static_cast<size_t>(std::max(budget, 0));
  for (const auto& [distance, ps] : order_) {
    const Matrix4 toWorld = ps->simulationToWorld();
    for (const Particle& p : ps->particles()) {
      if (scratch_.size() / 4 >= limit) break;
      // Written as negations so that a NaN size or alpha is skipped too.
      if (!(p.size > 0) || !(p.color.a > 0)) continue;
      const Vector3 w = Vector3(toWorld * Vector4(p.position, 1.0f));
      for (int corner = 0; corner < 4; ++corner) {
        scratch_.push_back({{w.x, w.y, w.z, p.size},
                            {Color::ToByte(p.color.r), Color::ToByte(p.color.g), Color::ToByte(p.color.b),
                             Color::ToByte(p.color.a)}});
      }
    }
  }
  if (scratch_.empty()) return 0;
  const size_t quads = scratch_.size() / 4;
  glBindVertexArray(vao_);
  if (quads > quadIndices_) {
    // Two triangles a quad; 16-bit indices take 16384 quads.
    quadIndices_ = std::min<size_t>(std::max(quads, quadIndices_ * 2), 16384);
    std::vector<uint16_t> list;
    list.reserve(quadIndices_ * 6);
    for (size_t q = 0; q < quadIndices_; ++q) {
      // Quad 2 starts at vertex 8 and gets 8, 9, 10, 8, 10, 11.
      const auto v = static_cast<uint16_t>(q * 4);
      for (const uint16_t k : {0, 1, 2, 0, 2, 3}) list.push_back(static_cast<uint16_t>(v + k));
    }
    GlStreamBuffer::Fill(GL_ELEMENT_ARRAY_BUFFER, list.data(), list.size() * sizeof(uint16_t), GL_STATIC_DRAW);
  }
  // Quads past the index cap are dropped here.
  prepared_ = std::min(quads, quadIndices_);
  vertices_.Upload(scratch_.data(), prepared_ * 4 * sizeof(Vertex));
  // Attribute pointers remember the buffer they were set with, so another buffer needs them set
  // again.
  if (pointsAt_ != vertices_.buffer()) {
    pointsAt_ = vertices_.buffer();
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, positionSize)));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  }
  glBindVertexArray(0);
  return static_cast<int>(prepared_);
}

void GlParticleRenderer::Draw() {
  if (prepared_ == 0) return;
  glBindVertexArray(vao_);
  // With an element buffer bound, the null pointer means offset zero in it.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(prepared_ * 6), GL_UNSIGNED_SHORT, nullptr);
  glBindVertexArray(0);
}

}  // namespace engine
