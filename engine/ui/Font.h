#pragma once
// A TrueType font as loaded from assets; the renderer rasterises glyphs from
// these bytes (stb_truetype) and caches them per size.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Font {
 public:
  std::string name;
  std::vector<uint8_t> ttf;
  bool valid() const { return ttf.size() > 12; }
};

}  // namespace engine
