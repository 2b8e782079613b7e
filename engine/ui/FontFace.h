#pragma once
// A font's outlines as FreeType reads them: metrics, advances and kerning in
// font units for measuring, and glyph coverage bitmaps at a pixel size for
// the glyph atlas. FreeType bounds-checks every table it reads, so a damaged
// file is refused when opened or gives a blank glyph, never a read outside
// its bytes. A face keeps its own copy of the bytes; use it on one thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

class FontFace {
 public:
  struct Bitmap {
    int width = 0, height = 0;  // pixels; rows from the top
    int left = 0, top = 0;      // the bitmap's top-left from the pen on the baseline, y up
    float advance = 0;          // pixels, unhinted, as measured
    std::vector<uint8_t> coverage;
  };

  // Null with `error` saying what is wrong when the bytes are no usable font:
  // no outlines, no Unicode character map, or glyphs that cannot be read.
  static std::unique_ptr<FontFace> Open(const std::vector<uint8_t>& bytes, std::string& error);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int unitsPerEm() const { return unitsPerEm_; }
  int ascent() const { return ascent_; }    // font units, up from the baseline
  int descent() const { return descent_; }  // font units, negative below it
  int lineGap() const { return lineGap_; }
  // Pixels per font unit at a font size of `pixelSize` (the em square).
  float Scale(float pixelSize) const { return pixelSize / static_cast<float>(unitsPerEm_); }

  // 0 (the missing-glyph box) for a character the font lacks.
  uint32_t GlyphIndex(char32_t codepoint) const;
  int Advance(uint32_t glyph) const;  // font units
  int Kerning(uint32_t left, uint32_t right) const;  // font units, from the 'kern' table
  // Rasterises with light (vertical-only) hinting, which keeps small text
  // sharp without moving glyphs off their measured advances. False when the
  // glyph's outline cannot be read; the bitmap is then empty.
  bool Render(uint32_t glyph, int pixelSize, Bitmap& out);

  // FreeType's words for one of its error codes.
  static std::string ErrorText(int error);

 private:
  FontFace() = default;

  std::vector<uint8_t> bytes_;
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  int unitsPerEm_ = 0, ascent_ = 0, descent_ = 0, lineGap_ = 0;
  int pixelSize_ = 0;  // the size last set on the face
};

}  // namespace engine
