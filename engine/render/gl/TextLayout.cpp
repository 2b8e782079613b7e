/*
 * Decodes the text, splits and wraps it into measured lines, then walks each line with a pen to
 * place its glyph quads. Line widths stay in atlas pixels until placing, where k turns them into
 * canvas units. Measuring requests every glyph first, so a full atlas is noticed before any quad
 * is appended.
 */
#include "engine/render/gl/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Utf8.h"

namespace engine {
namespace {

struct Line {
  std::u32string text;
  float width = 0;  // pixels
};

// Width of a run of text at the atlas's pixel size, with kerning.
bool Measure(GlyphAtlas& atlas, const GlyphAtlas::Face& face, int px, const std::u32string& s, size_t from, size_t to,
             float& width) {
  width = 0;
  for (size_t i = from; i < to; ++i) {
    const GlyphAtlas::Glyph* g = atlas.Get(face, px, s[i]);
    if (!g) return false;
    width += g->advance;
    // Kerning stops at the end of the run, so a pair split by a line break adds nothing.
    if (i + 1 < to) width += atlas.Kerning(face, px, s[i], s[i + 1]);
  }
  return true;
}

}  // namespace

int TextLayout::PixelSize(const Settings& s) {
  // Size 15 at 1.5 pixels a unit gives 22.5, rounded to 23; Layout then scales by 15/23. Sizes
  // past 512 are rasterised at 512 and enlarged the same way.
  const float px = static_cast<float>(std::max(s.fontSize, 1)) * (s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.0f);
  return std::clamp(static_cast<int>(std::lround(px)), 1, 512);
}

bool TextLayout::Layout(GlyphAtlas& atlas, const GlyphAtlas::Face& face, std::string_view text, const Settings& s,
                        std::vector<Quad>& out) {
  if (text.empty() || s.fontSize <= 0) return true;
  const int px = PixelSize(s);
  // Canvas units per atlas pixel: keeps the text exactly fontSize big
  // whatever rounding the pixel size took.
  const float k = static_cast<float>(s.fontSize) / static_cast<float>(px);
  const float maxWidth = s.rect.width / k;

  std::vector<Line> lines(1);
  for (char32_t c : DecodeUtf8(text)) {
    if (c == U'\n') lines.emplace_back();
    else if (c != U'\r') lines.back().text.push_back(c);
  }
  // Wrap at spaces.
  std::vector<Line> wrapped;
  for (Line& line : lines) {
    const std::u32string& t = line.text;
    size_t start = 0;
    while (true) {
      float width = 0;
      if (!Measure(atlas, face, px, t, start, t.size(), width)) return false;
      if (!s.wrap || width <= maxWidth + 0.5f) {
        wrapped.push_back({t.substr(start), width});
        break;
      }
      // The last space at which the line still fits, else the first one.
      size_t cut = std::u32string::npos;
      // With characters 10 wide and room for 70, "aaa bbb ccc" measures 30 at the first space and
      // 70 at the second, so it is cut at the second. A first word that is too wide is cut at the
      // space after it.
      for (size_t i = start; i < t.size(); ++i) {
        if (t[i] != U' ') continue;
        float w = 0;
        if (!Measure(atlas, face, px, t, start, i, w)) return false;
        if (w > maxWidth + 0.5f && cut != std::u32string::npos) break;
        cut = i;
        if (w > maxWidth + 0.5f) break;
      }
      if (cut == std::u32string::npos) {
        wrapped.push_back({t.substr(start), width});
        break;
      }
      float w = 0;
      if (!Measure(atlas, face, px, t, start, cut, w)) return false;
      wrapped.push_back({t.substr(start, cut - start), w});
      // The cut is at a space, so skipping spaces moves start by at least one and the loop ends.
      start = cut;
      while (start < t.size() && t[start] == U' ') ++start;
      if (start >= t.size()) break;
    }
  }

  const float scale = GlyphAtlas::Scale(face, px);
  const float ascent = static_cast<float>(face.ascent) * scale * k;
  const float lineHeight = static_cast<float>(face.ascent - face.descent + face.lineGap) * scale * k;
  const float step = lineHeight * s.lineSpacing;
  // Each source line yields at least one wrapped line, even when empty, so size() - 1 cannot wrap
  // around.
  const float blockHeight = lineHeight + step * static_cast<float>(wrapped.size() - 1);
  // A block taller than the rectangle makes the free height negative, so it spills over according
  // to its alignment.
  const float top = s.rect.yMax() - (s.rect.height - blockHeight) * VerticalFraction(s.alignment);
  float baseline = top - ascent;
  for (const Line& line : wrapped) {
    float pen = s.rect.x + (s.rect.width - line.width * k) * HorizontalFraction(s.alignment);
    for (size_t i = 0; i < line.text.size(); ++i) {
      const GlyphAtlas::Glyph* g = atlas.Get(face, px, line.text[i]);
      if (!g) return false;
      if (g->width > 0 && g->height > 0) {
        out.push_back({{pen + g->left * k, baseline + g->bottom * k}, {pen + g->right * k, baseline + g->top * k}, g});
      }
      pen += g->advance * k;
      if (i + 1 < line.text.size()) pen += atlas.Kerning(face, px, line.text[i], line.text[i + 1]) * k;
    }
    baseline -= step;
  }
  return true;
}

}  // namespace engine
