#include "engine/render/gl/GlParticleRenderer.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Transform.h"

namespace engine {

GlParticleRenderer::GlParticleRenderer() {
  const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &corners_);
  glGenBuffers(1, &instances_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, corners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, positionSize)));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, color)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
}

GlParticleRenderer::~GlParticleRenderer() {
  glDeleteBuffers(1, &corners_);
  glDeleteBuffers(1, &instances_);
  glDeleteVertexArrays(1, &vao_);
}

int GlParticleRenderer::Draw(const std::vector<const ParticleSystem*>& systems, const Vector3& eye, int budget) {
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
      if (scratch_.size() >= limit) break;
      if (!(p.size > 0) || !(p.color.a > 0)) continue;
      const Vector3 w = Vector3(toWorld * Vector4(p.position, 1.0f));
      scratch_.push_back({{w.x, w.y, w.z, p.size}, {p.color.r, p.color.g, p.color.b, p.color.a}});
    }
  }
  if (scratch_.empty()) return 0;
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  const size_t bytes = scratch_.size() * sizeof(Instance);
  // A fresh store each frame, so the driver need not wait for last frame's draw.
  capacity_ = std::max(bytes, capacity_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), scratch_.data());
  glBindVertexArray(vao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(scratch_.size()));
  glBindVertexArray(0);
  return static_cast<int>(scratch_.size());
}

}  // namespace engine
