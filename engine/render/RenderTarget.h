#pragma once
// An off-screen image a camera or an image effect draws into: its size,
// pixel format and depth buffer, a handle for the GL renderer's frame buffer,
// and a CPU copy of the contents that the headless backend draws into (tests
// read it). A target filled with one colour keeps just that colour until a
// pixel differs, so clearing a full-screen target costs nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

enum class RenderTextureFormat {
  Default,  // 8-bit RGBA
  HDR,      // half-float RGBA; the CPU copy still holds 8-bit values
};

class RenderTarget {
 public:
  RenderTarget(uint32_t id, int width, int height, int depthBits, RenderTextureFormat format);

  uint32_t id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int depthBits() const { return depthBits_; }
  RenderTextureFormat format() const { return format_; }
  bool Matches(int width, int height, int depthBits, RenderTextureFormat format) const {
    return width == width_ && height == height_ && depthBits == depthBits_ && format == format_;
  }

  uintptr_t nativeHandle = 0;  // the GL backend's frame buffer, 0 headless
  uint64_t revision() const { return revision_; }

  // ---- CPU copy ----------------------------------------------------------
  void Fill(const Color& color);
  // Clipped to the target.
  void FillRect(int x, int y, int width, int height, const Color& color);
  void SetPixel(int x, int y, const Color& color);
  Color GetPixel(int x, int y) const;  // clamped to the edges
  bool uniform() const { return pixels_.empty(); }

 private:
  void Unpack();

  uint32_t id_;
  int width_, height_, depthBits_;
  RenderTextureFormat format_;
  uint64_t revision_ = 0;
  Color fill_ = Color::clear;
  std::vector<uint8_t> pixels_;  // RGBA rows bottom to top; empty while uniform
};

}  // namespace engine
