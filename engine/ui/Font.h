#pragma once
// A TrueType or OpenType font as loaded from assets. Its face (FreeType) is
// opened from the bytes on first use, and again if the bytes change; the
// renderer rasterises glyphs from it and caches them per size.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/FontFace.h"

namespace engine {

class Font {
 public:
  std::string name;
  std::vector<uint8_t> ttf;

  // Readable: the face opens.
  bool valid() const { return face() != nullptr; }
  // Null when the bytes are not a usable font; `error()` then says why.
  FontFace* face() const;
  const std::string& error() const;

 private:
  void Open() const;

  mutable std::shared_ptr<FontFace> face_;
  mutable std::string error_;
  // The bytes the face was opened from, to notice a change.
  mutable const uint8_t* openedData_ = nullptr;
  mutable size_t openedSize_ = 0;
  mutable bool opened_ = false;
};

}  // namespace engine
