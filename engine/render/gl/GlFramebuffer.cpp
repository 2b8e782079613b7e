/*
 * Builds an off-screen frame buffer from a requested size, depth and sample count, and frees its
 * GL objects along with the C++ object. Create clamps the request, attaches colour and then depth,
 * and hands the result over only once the driver reports it complete. Creation and destruction
 * both need the GL context current.
 */
#include "engine/render/gl/GlFramebuffer.h"

#include <algorithm>
#include <cstdio>

namespace engine {

std::unique_ptr<GlFramebuffer> GlFramebuffer::Create(const Spec& requested, std::string& error) {
  Spec spec = requested;
  spec.width = std::max(1, spec.width);
  spec.height = std::max(1, spec.height);
  if (spec.samples > 0) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // A request for 8 samples on a driver that allows 4 gives 4. A single sample is no
    // multisampling, so it falls to 0 and takes the texture path.
    spec.samples = std::min(spec.samples, static_cast<int>(most));
    if (spec.samples < 2) spec.samples = 0;
  }
  // Holds the adjusted spec, so width(), height() and spec() may differ from the request. From
  // here on the destructor cleans up, on the failure path too.
  std::unique_ptr<GlFramebuffer> fb(new GlFramebuffer(spec));
  const GLenum colorFormat = spec.hdr ? GL_RGBA16F : GL_RGBA8;
  glGenFramebuffers(1, &fb->framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, fb->framebuffer_);
  if (spec.samples > 0) {
    glGenRenderbuffers(1, &fb->colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, fb->colorBuffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, spec.samples, colorFormat, spec.width, spec.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fb->colorBuffer_);
  } else {
    glGenTextures(1, &fb->colorTexture_);
    glBindTexture(GL_TEXTURE_2D, fb->colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colorFormat), spec.width, spec.height, 0, GL_RGBA,
                 spec.hdr ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with the single level made here, the texture
    // would be incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fb->colorTexture_, 0);
  }
  if (spec.depth) {
    glGenRenderbuffers(1, &fb->depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, fb->depthBuffer_);
    // Depth must have the same sample count as colour, or the frame buffer is incomplete.
    if (spec.samples > 0) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, spec.samples, GL_DEPTH_COMPONENT24, spec.width, spec.height);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, spec.width, spec.height);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fb->depthBuffer_);
  }
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // This must come after the status check, which reads the bound frame buffer. The earlier binding
  // is not restored, so callers must bind their target again.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "frame buffer " + std::to_string(spec.width) + "x" + std::to_string(spec.height) +
            (spec.samples ? " with " + std::to_string(spec.samples) + " samples" : std::string()) +
            " is incomplete (status 0x" + [&] {
              char hex[8];
              std::snprintf(hex, sizeof hex, "%04x", status);
              return std::string(hex);
            }() + ")";
    return nullptr;
  }
  return fb;
}

GlFramebuffer::~GlFramebuffer() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colorTexture_) glDeleteTextures(1, &colorTexture_);
  if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
}

}  // namespace engine
