#include "engine/render/gl/GlShadowMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

GlShadowMap::Fitted GlShadowMap::Fit(const View& view, const Vector3& sunDirection, float distance, int mapSize) {
  Fitted out;
  const float nearPlane = std::max(view.nearPlane, 0.01f);
  const float farPlane = std::clamp(distance, nearPlane + 0.01f, std::max(view.farPlane, nearPlane + 0.01f));
  out.reach = farPlane;

  // The corners of the view between the near plane and the shadow distance.
  std::array<Vector3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    const float depth = (i & 4) ? farPlane : nearPlane;
    const float halfH = view.orthographic ? view.orthographicHalfHeight : depth * view.tanHalfFovY;
    const float halfW = halfH * view.aspect;
    const float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f;
    corners[static_cast<size_t>(i)] = view.eye + view.forward * depth + view.right * (sx * halfW) + view.up * (sy * halfH);
  }
  Vector3 center(0);
  for (const Vector3& c : corners) center += c;
  center /= 8.0f;
  float radius = 0;
  for (const Vector3& c : corners) radius = std::max(radius, glm::length(c - center));
  // Rounded up so small numeric changes do not resize the box.
  radius = std::ceil(radius * 16.0f) / 16.0f;

  Vector3 light = glm::length(sunDirection) > 1e-6f ? glm::normalize(sunDirection) : Vector3(0, -1, 0);
  const Vector3 up = std::fabs(light.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  const Matrix4 lightView = glm::lookAt(Vector3(0), light, up);

  // Slide the centre in whole texels across the map.
  const int texels = std::max(mapSize, 1);
  out.texelWorldSize = 2.0f * radius / static_cast<float>(texels);
  Vector4 c = lightView * Vector4(center, 1.0f);
  c.x = std::floor(c.x / out.texelWorldSize) * out.texelWorldSize;
  c.y = std::floor(c.y / out.texelWorldSize) * out.texelWorldSize;
  // Light space looks down -Z: nearer the sun is larger z.
  const Matrix4 projection =
      glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -(c.z + radius + kCasterReach), -(c.z - radius));
  out.viewProjection = projection * lightView;
  return out;
}

GlShadowMap::Bias GlShadowMap::BiasFor(const Fitted& fitted, int mapSize, bool soft) {
  const float texel = fitted.texelWorldSize;
  // The map's depth spans the box: its width (a texel times the map's
  // size) and the reach behind it towards the sun.
  const float depthRange = texel * static_cast<float>(std::max(mapSize, 1)) + kCasterReach;
  // The filter's reads blend the texels up to 1 texel from the receiver's
  // spot (hard) or 1.5 (soft); the offset keeps the surface's own depth out
  // of all of them, with half a texel to spare.
  const float reach = soft ? 2.0f : 1.5f;
  Bias b;
  b.normal = texel * 0.5f * reach;
  b.normalSlope = texel * 1.0f * reach;
  b.depthSlope = texel * 0.5f * reach / depthRange;
  return b;
}

GlShadowMap::~GlShadowMap() { Free(); }

void GlShadowMap::Free() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (depth_) glDeleteTextures(1, &depth_);
  framebuffer_ = depth_ = 0;
  size_ = 0;
}

bool GlShadowMap::Resize(int size, bool sixteenBit) {
  if (size == size_ && (size == 0 || sixteenBit == sixteenBit_)) return true;
  Free();
  if (size <= 0) return true;
  GLint most = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
  size = std::min(size, static_cast<int>(most));
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, sixteenBit ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, size, size, 0,
               GL_DEPTH_COMPONENT, sixteenBit ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, nullptr);
  // Linear filtering of a compared depth texture gives 2x2 percentage-closer filtering.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Free();
    return false;
  }
  size_ = size;
  sixteenBit_ = sixteenBit;
  ++generation_;
  return true;
}

}  // namespace engine
