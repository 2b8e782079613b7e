#pragma once
// Glyphs rasterised from fonts (FreeType, through FontFace) into one 8-bit
// coverage image that the UI pass samples. Each glyph is made once per font
// and pixel size, when a text first needs it, and packed on shelves. When the
// image is full it is emptied and the glyphs of the texts still on screen
// are made again (generation() tells the caller to start its frame over);
// only when one frame's glyphs alone do not fit does it grow, doubling up to
// its largest size, so a screen of a few texts keeps a small image.
// A white patch in the corner lets plain-colour images share the glyphs'
// texture, so text and panels draw in the same batch.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ui/Font.h"

namespace engine {

class GlyphAtlas {
 public:
  struct Face {
    std::shared_ptr<Font> font;  // keeps the face alive
    FontFace* outlines = nullptr;
    int ascent = 0, descent = 0, lineGap = 0;  // font units
  };
  struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;  // in the atlas, rows from the top
    // Box around the pen on the baseline, pixels, y up.
    float left = 0, bottom = 0, right = 0, top = 0;
    float advance = 0;  // pixels
  };

  explicit GlyphAtlas(int size = 1024, int maxSize = 2048);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The font ready for drawing; null when its bytes are not a font.
  const Face* FaceFor(const std::shared_ptr<Font>& font);
  // Pixels per font unit for a font size of `pixelSize` (em square to pixels).
  static float Scale(const Face& face, int pixelSize);
  // The glyph of `codepoint` at `pixelSize`; null when the atlas is full.
  const Glyph* Get(const Face& face, int pixelSize, char32_t codepoint);
  float Kerning(const Face& face, int pixelSize, char32_t left, char32_t right) const;


  // Empties the image (the white patch stays) and forgets every glyph.
  void Reset();
  // Doubles the image's side, emptied as by Reset; false at the largest size.
  bool Grow();
  bool CanGrow() const { return size_ * 2 <= maxSize_; }
  uint64_t generation() const { return generation_; }
  int size() const { return size_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Rows changed since the last MarkClean, for a partial upload.
  bool dirty() const { return dirtyTop_ < dirtyBottom_; }
  int dirtyTop() const { return dirtyTop_; }
  int dirtyBottom() const { return dirtyBottom_; }
  void MarkClean();
  // Atlas pixel whose centre is white (for plain-colour quads).
  static constexpr int kWhiteTexel = 1;
  size_t glyphCount() const { return glyphs_.size(); }
  // Forgets faces whose font nobody else holds any more.
  void DropUnusedFaces();

 private:
  struct Key {
    const Face* face;
    int pixelSize;
    char32_t codepoint;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  bool Place(int width, int height, int& x, int& y);
  void Touch(int top, int bottom);

  int size_;
  int maxSize_;
  std::vector<uint8_t> pixels_;
  struct FaceSlot {
    std::weak_ptr<Font> owner;   // tells a new font at a freed one's address apart
    std::unique_ptr<Face> face;  // null: not a readable font
  };
  std::unordered_map<const Font*, FaceSlot> faces_;
  std::unordered_map<Key, Glyph, KeyHash> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int dirtyTop_ = 0, dirtyBottom_ = 0;
  uint64_t generation_ = 0;
  FontFace::Bitmap bitmap_;  // reused between glyphs
};

}  // namespace engine
