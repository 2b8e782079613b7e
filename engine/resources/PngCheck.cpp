/*
 * Walks a PNG's chunks from the signature to IEND using only lengths and types. It stops at the
 * first problem and returns it as text; pixel data is not decoded and checksums are not compared.
 */
#include "engine/resources/PngCheck.h"

#include <cstring>

namespace engine {
namespace {

uint32_t Big32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

std::string PngCheck::Problem(const uint8_t* bytes, size_t size) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0) return "not a PNG file";
  size_t pos = sizeof kSignature;
  bool header = false;
  bool data = false;
  while (true) {
    // A chunk takes 12 bytes besides its body: length, type and checksum. This test also keeps the
    // subtraction below from wrapping.
    if (size - pos < 12) return "chunk at byte " + std::to_string(pos) + " is cut off (the file ends without IEND)";
    const uint32_t length = Big32(bytes + pos);
    const std::string type(reinterpret_cast<const char*>(bytes + pos + 4), 4);
    // In a 72-byte file, an IDAT right after the header starts at byte 33 (8 + 25), so it may
    // claim at most 72 - 33 - 12 = 27 bytes.
    if (length > size - pos - 12) {
      return "chunk \"" + type + "\" at byte " + std::to_string(pos) + " claims " + std::to_string(length) +
             " bytes but only " + std::to_string(size - pos - 12) + " follow";
    }
    const uint8_t* body = bytes + pos + 8;
    if (!header) {
      if (type != "IHDR" || length != 13) return "the first chunk is not a 13-byte IHDR";
      const uint32_t width = Big32(body);
      const uint32_t height = Big32(body + 4);
      if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        return std::to_string(width) + " x " + std::to_string(height) + " pixels (each side 1 to " +
               std::to_string(kMaxSide) + ")";
      }
      header = true;
    } else if (type == "IDAT") {
      data = true;
    } else if (type == "IEND") {
      return data ? std::string() : "no IDAT chunk: the file holds no pixels";
    }
    pos += 12 + length;
  }
}

}  // namespace engine
