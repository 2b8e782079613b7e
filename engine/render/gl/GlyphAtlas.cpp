/*
 * Serves glyphs by face, size and codepoint: on a miss, Get renders the glyph, finds it room with
 * Place, copies its rows into the image and widens the range of rows to upload. Reset and Grow
 * empty the image and raise the generation, which makes the Glyph pointers and atlas coordinates
 * handed out before stale. Faces sit in slots of their own and keep their fonts alive until
 * DropUnusedFaces lets go of them.
 */
#include "engine/render/gl/GlyphAtlas.h"

#include <algorithm>
#include <cmath>


namespace engine {
namespace {

constexpr int kPadding = 1;
constexpr int kWhitePatch = 3;  // the white corner, texels a side

}  // namespace

size_t GlyphAtlas::KeyHash::operator()(const Key& k) const {
  const size_t a = std::hash<const void*>()(k.face);
  return a ^ (static_cast<size_t>(k.codepoint) * 0x9E3779B97F4A7C15ull) ^ (static_cast<size_t>(k.pixelSize) << 48);
}

// size_ is declared before maxSize_, so it is already set when maxSize_ is computed from it; a
// maximum below the starting size just rules out growth.
GlyphAtlas::GlyphAtlas(int size, int maxSize) : size_(std::max(size, 64)), maxSize_(std::max(size_, maxSize)) {
  pixels_.assign(static_cast<size_t>(size_) * size_, 0);
  Reset();
}

bool GlyphAtlas::Grow() {
  if (!CanGrow()) return false;
  size_ *= 2;
  pixels_.assign(static_cast<size_t>(size_) * size_, 0);
  Reset();
  return true;
}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::Reset() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  for (int y = 0; y < kWhitePatch; ++y) {
    for (int x = 0; x < kWhitePatch; ++x) pixels_[static_cast<size_t>(y) * size_ + x] = 255;
  }
  glyphs_.clear();
  // The first shelf starts beside the white patch, at x 4, so no glyph can overwrite it.
  shelfX_ = kWhitePatch + kPadding;
  shelfY_ = 0;
  shelfHeight_ = kWhitePatch;
  Touch(0, size_);
  ++generation_;
}

void GlyphAtlas::Touch(int top, int bottom) {
  // An empty range is replaced, not merged: after MarkClean both ends are 0, and merging rows 40
  // to 52 into that would give 0 to 52.
  if (dirtyTop_ >= dirtyBottom_) {
    dirtyTop_ = top;
    dirtyBottom_ = bottom;
  } else {
    dirtyTop_ = std::min(dirtyTop_, top);
    dirtyBottom_ = std::max(dirtyBottom_, bottom);
  }
}

void GlyphAtlas::MarkClean() { dirtyTop_ = dirtyBottom_ = 0; }

const GlyphAtlas::Face* GlyphAtlas::FaceFor(const std::shared_ptr<Font>& font) {
  if (!font) return nullptr;
  auto it = faces_.find(font.get());
  // A slot with a face holds its font, so only the slot of an unreadable font can expire; a new
  // font at that address is then tried afresh.
  if (it != faces_.end() && !it->second.owner.expired()) return it->second.face.get();
  FaceSlot& slot = faces_[font.get()];
  slot.owner = font;
  slot.face.reset();
  FontFace* outlines = font->face();
  if (!outlines) return nullptr;  // remembered as unreadable while this font lives
  auto face = std::make_unique<Face>();
  face->font = font;
  face->outlines = outlines;
  face->ascent = outlines->ascent();
  face->descent = outlines->descent();
  face->lineGap = outlines->lineGap();
  slot.face = std::move(face);
  return slot.face.get();
}

void GlyphAtlas::DropUnusedFaces() {
  bool dropped = false;
  for (auto it = faces_.begin(); it != faces_.end();) {
    const FaceSlot& slot = it->second;
    // A count of 1 means the face's own reference is the last one left.
    const bool unused = slot.face ? slot.face->font.use_count() == 1 : slot.owner.expired();
    if (!unused) {
      ++it;
      continue;
    }
    dropped = dropped || slot.face != nullptr;
    it = faces_.erase(it);
  }
  // Glyphs keyed by a dropped face must not match a new face at its address.
  if (dropped) Reset();
}

float GlyphAtlas::Scale(const Face& face, int pixelSize) {
  return face.outlines->Scale(static_cast<float>(pixelSize));
}

bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
  if (width + kPadding > size_ || height + kPadding > size_) return false;
  // With a side of 64 and shelfX_ at 50, a glyph 14 wide needs 65 texels and opens a new shelf
  // under the tallest glyph of the old one.
  if (shelfX_ + width + kPadding > size_) {
    shelfY_ += shelfHeight_ + kPadding;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + height + kPadding > size_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width + kPadding;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::Get(const Face& face, int pixelSize, char32_t codepoint) {
  const Key key{&face, pixelSize, codepoint};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  // A glyph whose outline cannot be read keeps its advance and draws nothing.
  face.outlines->Render(face.outlines->GlyphIndex(codepoint), pixelSize, bitmap_);
  Glyph g;
  g.advance = bitmap_.advance;
  g.width = bitmap_.width;
  g.height = bitmap_.height;
  if (g.width > 0 && g.height > 0) {
    // Nothing is stored on failure, so the caller can empty or grow the atlas and ask again.
    if (!Place(g.width, g.height, g.x, g.y)) return nullptr;
    for (int row = 0; row < g.height; ++row) {
      std::copy_n(&bitmap_.coverage[static_cast<size_t>(row) * g.width], g.width,
                  &pixels_[static_cast<size_t>(g.y + row) * size_ + g.x]);
    }
    Touch(g.y, g.y + g.height);
  }
  g.left = static_cast<float>(bitmap_.left);
  g.right = static_cast<float>(bitmap_.left + g.width);
  g.top = static_cast<float>(bitmap_.top);
  g.bottom = static_cast<float>(bitmap_.top - g.height);
  // Map elements do not move on a rehash, so the pointer holds until Reset clears the map.
  return &glyphs_.emplace(key, g).first->second;
}

float GlyphAtlas::Kerning(const Face& face, int pixelSize, char32_t left, char32_t right) const {
  const FontFace& f = *face.outlines;
  return static_cast<float>(f.Kerning(f.GlyphIndex(left), f.GlyphIndex(right))) * Scale(face, pixelSize);
}

}  // namespace engine
