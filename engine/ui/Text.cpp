#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/Utf8.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

constexpr float kEstimatedAdvance = 0.5f;     // of the font size, per character
constexpr float kEstimatedLineHeight = 1.2f;  // of the font size

struct Metrics {
  stbtt_fontinfo info{};
  float scale = 0;
  bool ok = false;
};

Metrics Load(const Font* font, int fontSize) {
  Metrics m;
  if (!font || !font->valid()) return m;
  const unsigned char* data = font->ttf.data();
  const int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !stbtt_InitFont(&m.info, data, offset)) return m;
  m.scale = stbtt_ScaleForMappingEmToPixels(&m.info, static_cast<float>(fontSize));
  m.ok = true;
  return m;
}

std::vector<std::u32string> Lines(const std::string& text) {
  std::vector<std::u32string> lines(1);
  for (char32_t c : DecodeUtf8(text)) {
    if (c == U'\n') {
      lines.emplace_back();
    } else if (c != U'\r') {
      lines.back().push_back(c);
    }
  }
  return lines;
}

std::shared_ptr<Font>& DefaultFontSlot() {
  static std::shared_ptr<Font> slot;
  return slot;
}

}  // namespace

void Text::SetDefaultFont(std::shared_ptr<Font> defaultFont) { DefaultFontSlot() = std::move(defaultFont); }

const std::shared_ptr<Font>& Text::DefaultFont() { return DefaultFontSlot(); }

float Text::preferredWidth() const {
  const Metrics m = Load(font ? font.get() : DefaultFont().get(), fontSize);
  float widest = 0;
  for (const std::u32string& line : Lines(text_)) {
    float width = 0;
    if (!m.ok) {
      width = static_cast<float>(line.size()) * kEstimatedAdvance * static_cast<float>(fontSize);
    } else {
      for (size_t i = 0; i < line.size(); ++i) {
        const int glyph = stbtt_FindGlyphIndex(&m.info, static_cast<int>(line[i]));
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&m.info, glyph, &advance, &bearing);
        width += static_cast<float>(advance) * m.scale;
        if (i + 1 < line.size()) {
          const int next = stbtt_FindGlyphIndex(&m.info, static_cast<int>(line[i + 1]));
          width += static_cast<float>(stbtt_GetGlyphKernAdvance(&m.info, glyph, next)) * m.scale;
        }
      }
    }
    widest = std::max(widest, width);
  }
  return widest;
}

float Text::preferredHeight() const {
  const Metrics m = Load(font ? font.get() : DefaultFont().get(), fontSize);
  float lineHeight = kEstimatedLineHeight * static_cast<float>(fontSize);
  if (m.ok) {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&m.info, &ascent, &descent, &gap);
    lineHeight = static_cast<float>(ascent - descent + gap) * m.scale;
  }
  const auto lines = static_cast<float>(Lines(text_).size());
  // Spacing applies between lines; the last line is one plain line high.
  return lineHeight * (1 + (lines - 1) * lineSpacing);
}

}  // namespace engine
