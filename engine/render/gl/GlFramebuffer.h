#pragma once
// An off-screen GL frame buffer: a colour texture the next pass can sample
// (or, multisampled, a colour buffer that is resolved by a blit) and an
// optional depth buffer. Backs the render targets of image effects, the
// scaled or antialiased world buffer and its resolve.
#include <memory>
#include <string>

#include "engine/render/gl/GlApi.h"

namespace engine {

class GlFramebuffer {
 public:
  struct Spec {
    int width = 1;
    int height = 1;
    bool depth = false;
    int samples = 0;  // 0: a plain, sampleable texture
    bool hdr = false;  // half-float colour
    bool operator==(const Spec&) const = default;
  };

  // Null with the reason when the driver refuses the combination.
  static std::unique_ptr<GlFramebuffer> Create(const Spec& spec, std::string& error);
  ~GlFramebuffer();
  GlFramebuffer(const GlFramebuffer&) = delete;
  GlFramebuffer& operator=(const GlFramebuffer&) = delete;

  const Spec& spec() const { return spec_; }
  int width() const { return spec_.width; }
  int height() const { return spec_.height; }
  GLuint framebuffer() const { return framebuffer_; }
  // 0 when multisampled.
  GLuint colorTexture() const { return colorTexture_; }

 private:
  explicit GlFramebuffer(const Spec& spec) : spec_(spec) {}

  Spec spec_;
  GLuint framebuffer_ = 0;
  GLuint colorTexture_ = 0;
  GLuint colorBuffer_ = 0;
  GLuint depthBuffer_ = 0;
};

}  // namespace engine
