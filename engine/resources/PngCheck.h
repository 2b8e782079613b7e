#pragma once
// Checks a PNG's chunk structure before the decoder sees it. stb_image takes
// a chunk's length on trust and grows its buffer to it: a 72-byte file whose
// IDAT claims 2 GB costs 2 GB. Here every chunk must fit in the file, the
// header must come first, and the picture be no larger than a texture the
// game draws.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class PngCheck {
 public:
  static constexpr uint32_t kMaxSide = 8192;

  // Why the bytes are not a PNG worth decoding, or empty when they are.
  static std::string Problem(const uint8_t* bytes, size_t size);
};

}  // namespace engine
