/*
 * Keeps a target's pixels in one of two states: a single fill colour with an empty byte vector, or
 * a full RGBA array. Fill always returns to the first state, and a partial FillRect goes to the
 * second through Unpack. Reads work in both, and each effective draw raises the revision.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>

namespace engine {

RenderTarget::RenderTarget(uint32_t id, int width, int height, int depthBits, RenderTextureFormat format)
    : id_(id), width_(std::max(1, width)), height_(std::max(1, height)), depthBits_(depthBits), format_(format) {}

void RenderTarget::Fill(const Color& color) {
  fill_ = color;
  pixels_.clear();
  pixels_.shrink_to_fit();
  ++revision_;
}

void RenderTarget::Unpack() {
  // Once the array exists it holds the truth and fill_ may be out of date, so it must not be
  // expanded again.
  if (!pixels_.empty()) return;
  const uint8_t rgba[4] = {Color::ToByte(fill_.r), Color::ToByte(fill_.g), Color::ToByte(fill_.b),
                           Color::ToByte(fill_.a)};
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
  for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(rgba, rgba + 4, pixels_.begin() + i);
}

void RenderTarget::FillRect(int x, int y, int width, int height, const Color& color) {
  // Clipping example: x = -2 and width = 5 on a target 4 wide gives columns 0 to 2. A rectangle
  // wholly outside leaves the revision alone.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(width_, x + width), y1 = std::min(height_, y + height);
  if (x0 >= x1 || y0 >= y1) return;
  // Covering everything drops the array instead of writing it.
  if (x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_) return Fill(color);
  Unpack();
  const uint8_t rgba[4] = {Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b),
                           Color::ToByte(color.a)};
  for (int row = y0; row < y1; ++row) {
    for (int col = x0; col < x1; ++col) {
      // In a target 10 wide, row 2 column 3 starts at byte (20 + 3) * 4 = 92.
      std::copy(rgba, rgba + 4, pixels_.begin() + (static_cast<size_t>(row) * width_ + col) * 4);
    }
  }
  ++revision_;
}

void RenderTarget::SetPixel(int x, int y, const Color& color) { FillRect(x, y, 1, 1, color); }

Color RenderTarget::GetPixel(int x, int y) const {
  if (pixels_.empty()) {
    // What a round trip through 8 bits would give.
    return Color::FromBytes(Color::ToByte(fill_.r), Color::ToByte(fill_.g), Color::ToByte(fill_.b),
                            Color::ToByte(fill_.a));
  }
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

}  // namespace engine
