#include "engine/render/gl/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include <stb/stb_truetype.h>

namespace engine {
namespace {

constexpr int kPadding = 1;
constexpr int kWhitePatch = 3;  // the white corner, texels a side

}  // namespace

GlyphAtlas::Face::Face() : info(std::make_unique<stbtt_fontinfo>()) {}
GlyphAtlas::Face::~Face() = default;

size_t GlyphAtlas::KeyHash::operator()(const Key& k) const {
  const size_t a = std::hash<const void*>()(k.face);
  return a ^ (static_cast<size_t>(k.codepoint) * 0x9E3779B97F4A7C15ull) ^ (static_cast<size_t>(k.pixelSize) << 48);
}

GlyphAtlas::GlyphAtlas(int size) : size_(std::max(size, 64)) {
  pixels_.assign(static_cast<size_t>(size_) * size_, 0);
  Reset();
}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::Reset() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  for (int y = 0; y < kWhitePatch; ++y) {
    for (int x = 0; x < kWhitePatch; ++x) pixels_[static_cast<size_t>(y) * size_ + x] = 255;
  }
  glyphs_.clear();
  shelfX_ = kWhitePatch + kPadding;
  shelfY_ = 0;
  shelfHeight_ = kWhitePatch;
  Touch(0, size_);
  ++generation_;
}

void GlyphAtlas::Touch(int top, int bottom) {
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
  if (it != faces_.end() && !it->second.owner.expired()) return it->second.face.get();
  FaceSlot& slot = faces_[font.get()];
  slot.owner = font;
  slot.face.reset();
  if (!font->valid()) return nullptr;
  auto face = std::make_unique<Face>();
  face->font = font;
  const unsigned char* data = font->ttf.data();
  const int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || static_cast<size_t>(offset) >= font->ttf.size() || !stbtt_InitFont(face->info.get(), data, offset)) {
    return nullptr;  // remembered as unreadable while this font lives
  }
  stbtt_GetFontVMetrics(face->info.get(), &face->ascent, &face->descent, &face->lineGap);
  slot.face = std::move(face);
  return slot.face.get();
}

void GlyphAtlas::DropUnusedFaces() {
  bool dropped = false;
  for (auto it = faces_.begin(); it != faces_.end();) {
    const FaceSlot& slot = it->second;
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
  return stbtt_ScaleForMappingEmToPixels(face.info.get(), static_cast<float>(pixelSize));
}

bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
  if (width + kPadding > size_ || height + kPadding > size_) return false;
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
  const stbtt_fontinfo* info = face.info.get();
  const float scale = Scale(face, pixelSize);
  const int index = stbtt_FindGlyphIndex(info, static_cast<int>(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(info, index, scale, scale, &x0, &y0, &x1, &y1);
  Glyph g;
  g.advance = static_cast<float>(advance) * scale;
  g.width = std::max(0, x1 - x0);
  g.height = std::max(0, y1 - y0);
  if (g.width > 0 && g.height > 0) {
    if (!Place(g.width, g.height, g.x, g.y)) return nullptr;
    stbtt_MakeGlyphBitmap(info, &pixels_[static_cast<size_t>(g.y) * size_ + g.x], g.width, g.height, size_, scale,
                          scale, index);
    Touch(g.y, g.y + g.height);
  }
  // stb counts y downwards from the baseline.
  g.left = static_cast<float>(x0);
  g.right = static_cast<float>(x1);
  g.bottom = static_cast<float>(-y1);
  g.top = static_cast<float>(-y0);
  return &glyphs_.emplace(key, g).first->second;
}

float GlyphAtlas::Kerning(const Face& face, int pixelSize, char32_t left, char32_t right) const {
  const int k = stbtt_GetCodepointKernAdvance(face.info.get(), static_cast<int>(left), static_cast<int>(right));
  return static_cast<float>(k) * Scale(face, pixelSize);
}

}  // namespace engine
