#include "engine/ui/FontFace.h"

#include <algorithm>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

namespace engine {
namespace {

// Characters whose outlines are read when a font is opened: enough of the
// character map to find a damaged glyph table, little enough to stay quick.
constexpr int kCheckedGlyphs = 256;
// No glyph the UI draws is bigger (the largest text size is 512 pixels).
constexpr int kMaxGlyphPixels = 1024;

}  // namespace

std::string FontFace::ErrorText(int error) {
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
  static const struct {
    int code;
    const char* message;
  } kErrors[] =
#include FT_ERRORS_H
  for (const auto& e : kErrors) {
    if (e.message && e.code == error) return e.message;
  }
  return "FreeType error " + std::to_string(error);
}

std::unique_ptr<FontFace> FontFace::Open(const std::vector<uint8_t>& bytes, std::string& error) {
  std::unique_ptr<FontFace> f(new FontFace());
  f->bytes_ = bytes;
  if (const FT_Error e = FT_Init_FreeType(&f->library_)) {
    f->library_ = nullptr;
    error = "FreeType cannot start: " + ErrorText(e);
    return nullptr;
  }
  if (f->bytes_.empty()) {
    error = "the file is empty";
    return nullptr;
  }
  if (const FT_Error e = FT_New_Memory_Face(f->library_, f->bytes_.data(), static_cast<FT_Long>(f->bytes_.size()), 0,
                                            &f->face_)) {
    f->face_ = nullptr;
    error = "not a readable font (" + ErrorText(e) + ")";
    return nullptr;
  }
  FT_Face face = f->face_;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    error = "the font has no scalable outlines";
    return nullptr;
  }
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    error = "the font has no Unicode character map";
    return nullptr;
  }
  FT_UInt glyph = 0;
  FT_ULong code = FT_Get_First_Char(face, &glyph);
  // FreeType takes a glyph it cannot find in a damaged glyph table for an
  // empty one: a font whose characters all come out blank is broken too.
  int visible = 0, inked = 0;
  for (int n = 0; glyph != 0 && n < kCheckedGlyphs; ++n, code = FT_Get_Next_Char(face, code, &glyph)) {
    if (const FT_Error e = FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE)) {
      char where[32];
      std::snprintf(where, sizeof where, "U+%04lX", static_cast<unsigned long>(code));
      error = std::string("the outline of ") + where + " cannot be read (" + ErrorText(e) + ")";
      return nullptr;
    }
    const bool blank = code <= 0x20 || (code >= 0x7F && code <= 0xA0) || (code >= 0x2000 && code <= 0x200F);
    visible += !blank;
    inked += !blank && face->glyph->outline.n_contours > 0;
  }
  if (visible > 0 && inked == 0) {
    error = "every character's outline is empty: the glyph table cannot be read";
    return nullptr;
  }
  f->unitsPerEm_ = face->units_per_EM;
  f->ascent_ = face->ascender;
  f->descent_ = face->descender;
  f->lineGap_ = std::max(0, face->height - (face->ascender - face->descender));
  return f;
}

FontFace::~FontFace() {
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

uint32_t FontFace::GlyphIndex(char32_t codepoint) const { return FT_Get_Char_Index(face_, codepoint); }

int FontFace::Advance(uint32_t glyph) const {
  FT_Fixed advance = 0;
  if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
  return static_cast<int>(advance);
}

int FontFace::Kerning(uint32_t left, uint32_t right) const {
  if (!FT_HAS_KERNING(face_)) return 0;
  FT_Vector k{0, 0};
  if (FT_Get_Kerning(face_, left, right, FT_KERNING_UNSCALED, &k) != 0) return 0;
  return static_cast<int>(k.x);
}

bool FontFace::Render(uint32_t glyph, int pixelSize, Bitmap& out) {
  out = Bitmap{};
  out.advance = static_cast<float>(Advance(glyph)) * Scale(static_cast<float>(pixelSize));
  if (pixelSize != pixelSize_) {
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    pixelSize_ = pixelSize;
  }
  if (FT_Load_Glyph(face_, glyph, FT_LOAD_TARGET_LIGHT) != 0) return false;
  // A damaged outline can claim a box of millions of pixels: refuse it
  // before its bitmap is made.
  if (face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_BBox box;
    FT_Outline_Get_CBox(&face_->glyph->outline, &box);
    const long limit = static_cast<long>(kMaxGlyphPixels) * 64;  // 26.6 fixed point
    if (box.xMax - box.xMin > limit || box.yMax - box.yMin > limit) return false;
  }
  if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& b = face_->glyph->bitmap;
  // No pixels (a space; or a damaged outline FreeType renders as rows that
  // are zero pixels wide): nothing to draw, and nothing to copy.
  if (b.width == 0 || b.rows == 0) return true;
  if (b.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
  out.width = static_cast<int>(b.width);
  out.height = static_cast<int>(b.rows);
  out.left = face_->glyph->bitmap_left;
  out.top = face_->glyph->bitmap_top;
  out.coverage.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    // A negative pitch stores the rows bottom first.
    const int row = b.pitch >= 0 ? y : out.height - 1 - y;
    std::memcpy(&out.coverage[static_cast<size_t>(y) * out.width], b.buffer + static_cast<ptrdiff_t>(row) * std::abs(b.pitch),
                static_cast<size_t>(out.width));
  }
  return true;
}

}  // namespace engine
