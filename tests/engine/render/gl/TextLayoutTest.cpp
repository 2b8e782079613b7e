// Laying text out with real glyphs from the shipped font (no GL needed).
#include "engine/render/gl/TextLayout.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "TestWorld.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"

using namespace engine;

class TextLayoutTest : public WorldTest {
 protected:
  TextLayoutTest() {
    Resources::SetRoot(NITRO_SOURCE_ASSETS);
    font = Resources::LoadFont("fonts/DejaVuSans");
  }
  void SetUp() override {
    ASSERT_NE(font, nullptr) << "assets/fonts/DejaVuSans.ttf is part of the game";
    face = atlas.FaceFor(font);
    ASSERT_NE(face, nullptr);
  }
  std::vector<TextLayout::Quad> Lay(const std::string& text, TextLayout::Settings s) {
    std::vector<TextLayout::Quad> out;
    EXPECT_TRUE(TextLayout::Layout(atlas, *face, text, s, out));
    return out;
  }
  static Rect Extent(const std::vector<TextLayout::Quad>& quads) {
    Vector2 lo(1e9f), hi(-1e9f);
    for (const auto& q : quads) {
      lo = glm::min(lo, q.min);
      hi = glm::max(hi, q.max);
    }
    return Rect::MinMax(lo, hi);
  }

  std::shared_ptr<Font> font;
  GlyphAtlas atlas;
  const GlyphAtlas::Face* face = nullptr;
};

TEST_F(TextLayoutTest, TextSitsInItsRectangleAsItsAlignmentSays) {
  TextLayout::Settings s;
  s.fontSize = 40;
  s.rect = Rect(0, 0, 600, 200);
  struct Case {
    TextAnchor anchor;
    float centreX, centreY;  // where the ink's centre should be, roughly
  };
  const Case cases[] = {{TextAnchor::UpperLeft, 0, 200},    {TextAnchor::MiddleCenter, 300, 100},
                        {TextAnchor::LowerRight, 600, 0},   {TextAnchor::UpperRight, 600, 200},
                        {TextAnchor::MiddleLeft, 0, 100},   {TextAnchor::LowerCenter, 300, 0}};
  for (const Case& c : cases) {
    s.alignment = c.anchor;
    const Rect ink = Extent(Lay("Nitro", s));
    SCOPED_TRACE(static_cast<int>(c.anchor));
    EXPECT_GE(ink.xMin(), -1);
    EXPECT_LE(ink.xMax(), 601);
    EXPECT_GE(ink.yMin(), -12);  // descenders may dip below a bottom-aligned line box
    EXPECT_LE(ink.yMax(), 201);
    EXPECT_NEAR(ink.center().x, std::clamp(c.centreX, ink.width / 2, 600 - ink.width / 2), 4);
    EXPECT_NEAR(ink.center().y, std::clamp(c.centreY, ink.height / 2, 200 - ink.height / 2), 12);
  }
}

TEST_F(TextLayoutTest, TextFillsWhatTextMeasuresAtAnyScreenScale) {
  Text text;
  text.font = font;
  text.fontSize = 36;
  text.text("Größe 3 ★");
  for (float pixelsPerUnit : {0.4f, 1.0f, 2.5f}) {
    TextLayout::Settings s;
    s.fontSize = 36;
    s.pixelsPerUnit = pixelsPerUnit;
    s.rect = Rect(0, 0, 2000, 100);
    const auto quads = Lay(text.text(), s);
    // One quad per inked character (spaces have none): multi-byte UTF-8 decodes to one glyph each.
    EXPECT_EQ(quads.size(), 7u);
    EXPECT_NEAR(Extent(quads).width, text.preferredWidth(), text.preferredWidth() * 0.06f) << pixelsPerUnit;
    // Rasterised at the screen's size, not the canvas's.
    EXPECT_EQ(TextLayout::PixelSize(s), static_cast<int>(std::lround(36 * pixelsPerUnit)));
  }
}

TEST_F(TextLayoutTest, LongLinesWrapAtSpacesAndLinesStepByTheSpacing) {
  TextLayout::Settings s;
  s.fontSize = 30;
  s.rect = Rect(0, 0, 260, 400);
  const auto wrapped = Lay("one two three four five six", s);
  const Rect ink = Extent(wrapped);
  EXPECT_LE(ink.width, 260.5f);
  EXPECT_GT(ink.height, 45);  // more than one line of a 30-unit font
  // A word wider than the box stays whole on its own line.
  s.rect = Rect(0, 0, 40, 400);
  const auto longWord = Lay("incomprehensibilities", s);
  EXPECT_EQ(longWord.size(), 21u);
  EXPECT_LT(Extent(longWord).height, 40);
  // Explicit lines, double spaced: the block is as tall as Text says.
  Text text;
  text.font = font;
  text.fontSize = 30;
  text.lineSpacing = 2;
  text.text("A\nB\nC");
  s.rect = Rect(0, 0, 300, 400);
  s.lineSpacing = 2;
  s.wrap = false;
  const auto lines = Lay(text.text(), s);
  ASSERT_EQ(lines.size(), 3u);
  // Baselines, from each glyph's box (a pixel per unit here).
  auto baseline = [](const TextLayout::Quad& q) { return q.min.y - q.glyph->bottom; };
  const float step = baseline(lines[0]) - baseline(lines[1]);
  EXPECT_NEAR(baseline(lines[1]) - baseline(lines[2]), step, 0.01f);
  EXPECT_NEAR(step, text.preferredHeight() / (1 + 2 * 2) * 2, 0.5f);
}

TEST_F(TextLayoutTest, AFullAtlasSaysSoAndStartsAfreshWhenReset) {
  GlyphAtlas small(64);
  const GlyphAtlas::Face* f = small.FaceFor(font);
  ASSERT_NE(f, nullptr);
  TextLayout::Settings s;
  s.fontSize = 30;
  s.rect = Rect(0, 0, 5000, 100);
  std::vector<TextLayout::Quad> out;
  EXPECT_FALSE(TextLayout::Layout(small, *f, "ABCDEFGHIJKLMNOP", s, out));
  const uint64_t before = small.generation();
  small.Reset();
  EXPECT_GT(small.generation(), before);
  EXPECT_EQ(small.glyphCount(), 0u);
  out.clear();
  EXPECT_TRUE(TextLayout::Layout(small, *f, "AB", s, out));
  // The white patch survives a reset: plain panels keep drawing.
  EXPECT_EQ(small.pixels()[GlyphAtlas::kWhiteTexel * 64 + GlyphAtlas::kWhiteTexel], 255);
}

TEST_F(TextLayoutTest, GlyphsAreMadeOnceAndUnreadableFontsAreRefused) {
  const GlyphAtlas::Glyph* a = atlas.Get(*face, 24, U'A');
  ASSERT_NE(a, nullptr);
  const size_t count = atlas.glyphCount();
  EXPECT_EQ(atlas.Get(*face, 24, U'A'), a);
  EXPECT_EQ(atlas.glyphCount(), count);
  EXPECT_NE(atlas.Get(*face, 25, U'A'), a);  // another size is another glyph
  auto junk = std::make_shared<Font>();
  junk->ttf.assign(100, 0x5A);
  EXPECT_EQ(atlas.FaceFor(junk), nullptr);
  EXPECT_EQ(atlas.FaceFor(junk), nullptr);  // remembered, not re-read
  EXPECT_EQ(atlas.FaceFor(nullptr), nullptr);
}

TEST_F(TextLayoutTest, AGlyphWhoseBitmapHasRowsButNoWidthDrawsNothing) {
  // Found by fuzzing: a damaged outline that FreeType renders as rows of
  // zero pixels each; copying them read the empty bitmap's first pixel.
  auto damaged = std::make_shared<Font>();
  std::ifstream in(std::string(NITRO_FIXTURES) + "/fonts/glyph_without_width.ttf", std::ios::binary);
  damaged->ttf.assign(std::istreambuf_iterator<char>(in), {});
  const GlyphAtlas::Face* f = atlas.FaceFor(damaged);
  ASSERT_NE(f, nullptr);
  for (const int pixels : {13, 40, 160}) {
    atlas.Reset();  // this face's glyphs at 160 px fill a 1024 atlas, as the renderer's reset would
    for (const char32_t c : std::u32string(U"Nitro Ramps 0123 \u00C9AVTo")) {
      const GlyphAtlas::Glyph* g = atlas.Get(*f, pixels, c);
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(g->width == 0, g->height == 0) << "U+" << std::hex << static_cast<uint32_t>(c) << " at " << pixels;
    }
  }
}
