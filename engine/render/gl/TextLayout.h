#pragma once
// Places the glyphs of a UI text in its rectangle: lines split at '\n' and
// wrapped at spaces where they would run past the rectangle's width (a word
// longer than the width stays whole), each line aligned left, centred or
// right, the block aligned top, middle or bottom, lines `lineSpacing` line
// heights apart. Sizes follow Text's own measuring, so a text laid out here
// fills what preferredWidth and preferredHeight promised.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class TextLayout {
 public:
  struct Settings {
    int fontSize = 14;           // canvas units
    float pixelsPerUnit = 1;     // screen pixels per canvas unit, to rasterise sharply
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    Rect rect;                   // where the text goes, local units
    bool wrap = true;
  };
  struct Quad {
    Vector2 min, max;            // local units
    const GlyphAtlas::Glyph* glyph;
  };

  // Appends the text's glyph quads to `out`. False when the atlas ran out of
  // room (reset it and lay the frame out again).
  static bool Layout(GlyphAtlas& atlas, const GlyphAtlas::Face& face, std::string_view text, const Settings& settings,
                     std::vector<Quad>& out);
  // The size in atlas pixels the text is rasterised at.
  static int PixelSize(const Settings& settings);
};

}  // namespace engine
