/*
 * Measures the size the text asks for, line by line and without wrapping. Both measurements take
 * the text's own font or else the shared default, load its face and scale for fontSize, and split
 * the string at newlines. Without a face they fall back to fixed proportions of the font size.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/Utf8.h"

namespace engine {
namespace {

constexpr float kEstimatedAdvance = 0.5f;     // of the font size, per character
constexpr float kEstimatedLineHeight = 1.2f;  // of the font size

struct Metrics {
  FontFace* face = nullptr;
  float scale = 0;
};

// A missing font and a font without a face both leave face null, which tells the callers to
// estimate.
Metrics Load(const Font* font, int fontSize) {
  Metrics m;
  if (!font) return m;
  m.face = font->face();
  if (m.face) m.scale = m.face->Scale(static_cast<float>(fontSize));
  return m;
}

std::vector<std::u32string> Lines(const std::string& text) {
  // Starts with one line, so empty text is still one line high; a trailing newline adds an empty
  // line.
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
    if (!m.face) {
      // Ten characters at size 20 come to 100 units.
      width = static_cast<float>(line.size()) * kEstimatedAdvance * static_cast<float>(fontSize);
    } else {
      for (size_t i = 0; i < line.size(); ++i) {
        const uint32_t glyph = m.face->GlyphIndex(line[i]);
        width += static_cast<float>(m.face->Advance(glyph)) * m.scale;
        // Kerning belongs to a pair of glyphs, so the last one on a line adds none.
        if (i + 1 < line.size()) {
          width += static_cast<float>(m.face->Kerning(glyph, m.face->GlyphIndex(line[i + 1]))) * m.scale;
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
  if (m.face) {
    lineHeight = static_cast<float>(m.face->ascent() - m.face->descent() + m.face->lineGap()) * m.scale;
  }
  const auto lines = static_cast<float>(Lines(text_).size());
  // Spacing applies between lines; the last line is one plain line high.
  return lineHeight * (1 + (lines - 1) * lineSpacing);
}

}  // namespace engine
