#pragma once
// Decoded image data (8-bit RGBA, rows top to bottom). The GL renderer uploads
// it on first use and re-uploads when `revision` changes.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture {
 public:
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4
  uint64_t revision = 0;

  Texture() = default;
  Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
      : name(std::move(name)), width(width), height(height), pixels(std::move(rgba)) {}
  bool valid() const { return width > 0 && height > 0 && pixels.size() == static_cast<size_t>(width) * height * 4; }
};

}  // namespace engine
