/*
 * Checks the geometry of images and the decoding and measuring of text. The Image functions for
 * fills and nine-slices are called directly with plain rectangles; Area and Inside judge a fill
 * polygon by its size and by one point within and one outside it, while slices are compared with
 * rectangles built from expected edges. Tests that need components build a canvas through the
 * fixtures. Text is measured first without a font, where an estimate applies, and then with an
 * installed font, a test that is skipped where the file is absent.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "UiTest.h"
#include "engine/ui/Utf8.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Sums the cross product of each edge's end points, with the modulo closing the last edge. The
// unit square taken counter-clockwise from (0,0) gives 0 + 1 + 1 + 0 = 2, halved to 1. The sign is
// kept, so comparing with a positive area checks the winding as well.
float Area(const std::vector<Vector2>& polygon) {
  float twice = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;  // positive when counter-clockwise
}

// Casts a ray from p to the right and flips the answer at each edge it crosses; an odd number of
// crossings means inside. k trails i by one and starts at the last vertex, so the closing edge is
// included. For an empty polygon the loop never runs and the answer is false.
bool Inside(const std::vector<Vector2>& polygon, Vector2 p) {
  bool in = false;
  for (size_t i = 0, k = polygon.size() - 1; i < polygon.size(); k = i++) {
    const Vector2 a = polygon[i], b = polygon[k];
    // Comparing the two ends this way counts a vertex shared by two edges only once. It also skips
    // horizontal edges, so b.y - a.y is never zero in the division.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

TEST(UiImage, FillPolygonsCoverTheFilledShareFromTheirOrigin) {
  using M = Image::FillMethod;
  const Rect square(-50, -50, 100, 100);
  struct Case {
    const char* what;
    M method;
    int origin;
    bool clockwise;
    float amount;
    Vector2 shown, hidden;  // a point inside the fill, and one outside it
  };
  // The radial 90 cases turn about the corner (-50,-50). From there (-40,30) lies at (10,80),
  // above the diagonal, in the half that a clockwise sweep covers first; going anticlockwise swaps
  // the two points.
  const Case cases[] = {
      {"horizontal from the left", M::Horizontal, Image::Left, true, 0.3f, {-40, 0}, {0, 0}},
      {"horizontal from the right", M::Horizontal, Image::Right, true, 0.3f, {40, 0}, {0, 0}},
      {"vertical from the top", M::Vertical, Image::Top, true, 0.5f, {0, 25}, {0, -25}},
      {"radial 90 bottom-left clockwise", M::Radial90, Image::BottomLeft, true, 0.5f, {-40, 30}, {30, -40}},
      {"radial 90 bottom-left anticlockwise", M::Radial90, Image::BottomLeft, false, 0.5f, {30, -40}, {-40, 30}},
      {"radial 180 bottom clockwise", M::Radial180, Image::Bottom180, true, 0.5f, {-30, 10}, {30, 10}},
      {"radial 360 top clockwise", M::Radial360, Image::Top360, true, 0.25f, {20, 30}, {-20, 30}},
      {"radial 360 bottom anticlockwise", M::Radial360, Image::Bottom360, false, 0.25f, {20, -30}, {-20, -30}},
      {"radial 360 three quarters", M::Radial360, Image::Top360, true, 0.75f, {-30, -30}, {-20, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Vector2> p = Image::FillPolygon(square, c.method, c.origin, c.clockwise, c.amount);
    // The square's area is 10000, so 0.3 must cover 3000. The radial amounts are ones where a
    // share of the angle is the same share of the area; that is not so in general, as a 36 degree
    // sweep from the centre, a tenth of the turn, covers about 908 and not 1000.
    EXPECT_NEAR(Area(p), 10000 * c.amount, 1.0f);
    EXPECT_TRUE(Inside(p, c.shown));
    EXPECT_FALSE(Inside(p, c.hidden));
  }
  EXPECT_TRUE(Image::FillPolygon(square, M::Radial360, 0, true, 0).empty());
  EXPECT_NEAR(Area(Image::FillPolygon(square, M::Radial180, 2, false, 1)), 10000, 0.01f);
}

// GoogleTest does not let TEST and TEST_F share a suite name, so the tests that need a world use
// this one beside the plain UiImage.
class UiImageTest : public UiTest {};

// A 128x128 sprite with a 48-pixel border all round but 56 at the bottom
// (a button's lip), sliced into rectangles of three sizes.
TEST(UiImage, NineSlicesKeepTheCornersAndStretchOnlyTheEdgesAndMiddle) {
  const Vector2 sprite(128, 128);
  // The second value is the bottom border: it puts the first row edge at 56 when the sprite is
  // drawn at its own size.
  const Vector4 border(48, 56, 48, 48);
  struct Case {
    const char* what;
    Rect rect;
    float multiplier;
    // Expected column and row edges, left to right and bottom to top.
    std::vector<float> xs, ys;
  } cases[] = {
      {"wider and taller than the sprite", Rect(10, 20, 600, 300), 1, {10, 58, 562, 610}, {20, 76, 272, 320}},
      {"the sprite's own size", Rect(0, 0, 128, 128), 1, {0, 48, 80, 128}, {0, 56, 80, 128}},
      {"smaller than its borders: they shrink in proportion", Rect(0, 0, 48, 52), 1, {0, 24, 24, 48}, {0, 28, 28, 52}},
      {"drawn at half size by the multiplier", Rect(0, 0, 300, 100), 2, {0, 24, 276, 300}, {0, 28, 76, 100}},
  };
  // In the first case the columns run from 10 to 10 + 48 = 58, then to 610 - 48 = 562 and 610. A
  // rectangle 48 wide is half of the two borders' 96, so each shrinks to 24; a height of 52 is
  // half of 56 + 48, giving 28 and 24. A multiplier of 2 halves the borders too, so the right
  // column starts at 300 - 24 = 276.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Image::Slice> slices = Image::SlicedQuads(c.rect, sprite, border, c.multiplier, true);
    // Rows and columns of zero size are left out.
    std::vector<Rect> expected;
    // Slices are compared by index, so they must come row by row from the bottom, left to right
    // within a row. When the borders use up the whole rectangle, only the four corners remain.
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        const float w = c.xs[col + 1] - c.xs[col], h = c.ys[row + 1] - c.ys[row];
        if (w > 0 && h > 0) expected.emplace_back(c.xs[col], c.ys[row], w, h);
      }
    }
    ASSERT_EQ(slices.size(), expected.size());
    float area = 0;
    for (size_t i = 0; i < slices.size(); ++i) {
      EXPECT_NEAR(slices[i].position.x, expected[i].x, 1e-3f) << i;
      EXPECT_NEAR(slices[i].position.y, expected[i].y, 1e-3f) << i;
      EXPECT_NEAR(slices[i].position.width, expected[i].width, 1e-3f) << i;
      EXPECT_NEAR(slices[i].position.height, expected[i].height, 1e-3f) << i;
      area += slices[i].position.width * slices[i].position.height;
    }
    EXPECT_NEAR(area, c.rect.width * c.rect.height, 0.5f);  // covered once, no gaps or overlaps
    // The corners always show the sprite's whole corners.
    EXPECT_EQ(slices.front().source, Rect(0, 0, 48, 56));
    // The last slice is the top right corner, which starts at 128 - 48 = 80 on both axes.
    EXPECT_EQ(slices.back().source, Rect(80, 80, 48, 48));
  }
  // A frame without its middle; no border is one piece, the whole sprite.
  EXPECT_EQ(Image::SlicedQuads(Rect(0, 0, 600, 300), sprite, border, 1, false).size(), 8u);
  const auto whole = Image::SlicedQuads(Rect(0, 0, 600, 300), sprite, Vector4(0), 1, true);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].source, Rect(0, 0, 128, 128));
  // Nothing to cover, or a border past the sprite, stays sane.
  EXPECT_TRUE(Image::SlicedQuads(Rect(0, 0, 0, 50), sprite, border, 1, true).empty());
  // Two side borders of 200 do not fit a sprite 128 wide, so the source rectangles must still end
  // within it.
  const auto clamped = Image::SlicedQuads(Rect(0, 0, 400, 400), sprite, Vector4(200, 0, 200, 0), 1, true);
  for (const Image::Slice& slice : clamped) EXPECT_LE(slice.source.xMax(), 128);
}

TEST_F(UiImageTest, FillAmountStaysWithinZeroAndOne) {
  Canvas* canvas = MakeCanvas();
  auto* image = Element("Gauge", canvas->transform(), {0, 0}, {200, 20})->gameObject()->GetComponent<Image>();
  image->fillAmount(1.4f);
  EXPECT_EQ(image->fillAmount(), 1.0f);
  image->fillAmount(-0.1f);
  EXPECT_EQ(image->fillAmount(), 0.0f);
  // NaN fails every ordered comparison, so an ordinary clamp can let it through; here it has to
  // become 0.
  image->fillAmount(NAN);
  EXPECT_EQ(image->fillAmount(), 0.0f);
  image->type = Image::Type::Filled;
  image->fillAmount(0.25f);
  // A quarter of 200 * 20 is 1000. Only the area is checked, as the test does not choose a fill
  // method or origin.
  EXPECT_NEAR(Area(image->FilledPolygon()), 200 * 20 * 0.25f, 0.01f);
}

TEST_F(UiImageTest, SetNativeSizeTakesTheSpritesPixels) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = Element("Icon", canvas->transform(), {0, 0}, {10, 10});
  // With the anchors stretched over the parent, the element's size depends on the canvas; taking
  // the native size must still end at exactly the sprite's pixels.
  rt->anchorMin({0, 0});
  rt->anchorMax({1, 1});
  auto* image = rt->gameObject()->GetComponent<Image>();
  image->SetNativeSize();  // no sprite: nothing changes
  EXPECT_EQ(rt->anchorMax(), Vector2(1, 1));
  auto texture = std::make_shared<Texture>("icons", 256, 128, std::vector<uint8_t>(256 * 128 * 4));
  auto sprite = Sprite::FromTexture(texture);
  // The sprite is only a part of the 256x128 texture, and its own 64x48 is the size expected
  // below.
  sprite->rect = {16, 16, 64, 48};
  image->sprite(sprite);
  image->SetNativeSize();
  EXPECT_NEAR(rt->rect().width, 64, 1e-4f);
  EXPECT_NEAR(rt->rect().height, 48, 1e-4f);
}

TEST(UiText, Utf8DecodesAndMarksDamagedBytes) {
  EXPECT_EQ(DecodeUtf8("h\xC3\xA9llo"), U"h\u00E9llo");
  EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC 5"), U"\u20AC 5");
  EXPECT_EQ(DecodeUtf8("\xF0\x9F\x9A\x97"), U"\U0001F697");
  // A damaged sequence gives one mark whatever its length, and decoding picks up again right after
  // it, so the x and z that follow bad bytes survive.
  const char32_t bad = kReplacementCharacter;
  EXPECT_EQ(DecodeUtf8("a\xC3"), (std::u32string{U'a', bad}));              // cut short
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::u32string{bad}));                 // overlong '/'
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80x"), (std::u32string{bad, U'x'}));      // a surrogate
  EXPECT_EQ(DecodeUtf8("\xFFz"), (std::u32string{bad, U'z'}));              // no such lead byte
  // Encoding round-trips every length, and refuses what is no character.
  for (const char32_t c : {U'A', U'\u00E9', U'\uF4CE', U'\U0001F697'}) EXPECT_EQ(DecodeUtf8(EncodeUtf8(c)), std::u32string(1, c));
  // A surrogate and the first value past 0x10FFFF, the last code point, both encode as the
  // replacement character.
  EXPECT_EQ(EncodeUtf8(0xD800), EncodeUtf8(bad));
  EXPECT_EQ(EncodeUtf8(0x110000), EncodeUtf8(bad));
}

class UiTextTest : public UiTest {
 protected:
  // Builds a label on a canvas of its own, with a Text in place of the Image and no font set. The
  // size of 40 is the base of the widths and heights expected in the tests.
  Text* Label(const std::string& s) {
    Canvas* canvas = MakeCanvas();
    auto* text = Element("Label", canvas->transform(), {0, 0}, {400, 100}, false)->gameObject()->AddComponent<Text>();
    text->fontSize = 40;
    text->text(s);
    return text;
  }
};

TEST_F(UiTextTest, WithoutAFontTheSizeIsEstimatedPerCharacterAndLine) {
  Text* text = Label("h\xC3\xA9llo\nab");
  // The estimate is half the font size per character, 20 here, for the longest line, and 1.2 times
  // the font size, 48, for each line.
  EXPECT_FLOAT_EQ(text->preferredWidth(), 5 * 20);  // five characters, not six bytes
  EXPECT_FLOAT_EQ(text->preferredHeight(), 2 * 48);
}

TEST_F(UiTextTest, ALoadedFontMeasuresWithItsOwnAdvances) {
  const std::filesystem::path file = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "fonts-dejavu-core is not installed (scripts/deps)";
  std::ifstream in(file, std::ios::binary);
  auto font = std::make_shared<Font>();
  font->name = "DejaVuSansMono";
  // The empty braces make a default stream iterator, which marks the end of the file.
  font->ttf.assign(std::istreambuf_iterator<char>(in), {});
  Text* text = Label("MMMM");
  text->font = font;
  // The estimate would also double from four characters to eight (80 to 160). What shows the font
  // in use is the check against its advance, about 96.3 for four glyphs.
  const float four = text->preferredWidth();
  text->text("iiiiiiii");
  EXPECT_NEAR(text->preferredWidth(), 2 * four, 0.01f);  // monospaced
  // DejaVu Sans Mono advances 1233 of 2048 units per glyph.
  EXPECT_NEAR(four, 4 * 40 * 1233.0f / 2048, 0.05f);
  // The font is cut short in place while the label still holds it, so the next measurement has to
  // notice the change instead of returning an earlier result.
  font->ttf.resize(10);  // damaged: back to the estimate
  EXPECT_FLOAT_EQ(text->preferredWidth(), 8 * 20);
}

}  // namespace
