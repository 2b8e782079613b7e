// Canvases turned into UI triangles and draw commands (no GL needed).
#include "engine/render/gl/UiDrawListBuilder.h"

#include "TestWorld.h"
#include "engine/resources/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

class UiDrawListBuilderTest : public WorldTest {
 protected:
  UiDrawListBuilderTest() : builder(atlas, (Resources::SetRoot(NITRO_SOURCE_ASSETS), Resources::LoadFont("fonts/DejaVuSans"))) {
    Screen::SetResolution(1920, 1080);
    GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
    root->AddComponent<Canvas>();
    canvas = root->transform();
  }
  RectTransform* Element(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    auto* rt = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
    rt->anchorMin({0, 0});
    rt->anchorMax({0, 0});
    rt->pivot({0, 0});
    rt->anchoredPosition(position);
    rt->sizeDelta(size);
    return rt;
  }
  Image* Panel(const std::string& name, Transform* parent, Vector2 position, Vector2 size, Color color) {
    auto* image = Element(name, parent, position, size)->gameObject()->AddComponent<Image>();
    image->color = color;
    return image;
  }
  void Build() {
    Canvas::ForceUpdateCanvases();
    builder.Build(list);
  }
  static Rect Bounds(const UiDrawList& l, const UiDrawCommand& c) {
    Vector2 lo(1e9f), hi(-1e9f);
    for (uint32_t i = c.firstVertex; i < c.firstVertex + c.vertexCount; ++i) {
      lo = glm::min(lo, Vector2(l.vertices()[i].x, l.vertices()[i].y));
      hi = glm::max(hi, Vector2(l.vertices()[i].x, l.vertices()[i].y));
    }
    return Rect::MinMax(lo, hi);
  }

  GlyphAtlas atlas;
  UiDrawListBuilder builder;
  UiDrawList list;
  Transform* canvas = nullptr;
};

TEST_F(UiDrawListBuilderTest, PanelsAndTextShareOneCommandInDrawOrderColouredByTheirTint) {
  Image* back = Panel("Back", canvas, {100, 100}, {400, 200}, Color(0, 0, 1, 1));
  back->tint(Color(1, 1, 1, 0.5f));
  auto* label = Element("Label", back->transform(), {10, 10}, {380, 100})->gameObject()->AddComponent<Text>();
  label->text("Go");
  label->fontSize = 60;
  label->color = Color::yellow;
  Panel("Front", canvas, {0, 0}, {50, 50}, Color::red);
  Panel("Hidden", canvas, {0, 0}, {50, 50}, Color::green)->gameObject()->SetActive(false);
  Panel("Off", canvas, {0, 0}, {50, 50}, Color::green)->enabled(false);
  Build();
  ASSERT_EQ(list.commands().size(), 1u);
  const auto& v = list.vertices();
  // Back panel (two triangles), the two glyphs, then the front panel: parents under children.
  ASSERT_EQ(v.size(), 6u + 12u + 6u);
  EXPECT_EQ(v[0].color[2], 255);
  EXPECT_EQ(v[0].color[3], 128);  // blue x half-transparent tint
  EXPECT_EQ(v[6].color[0], 255);  // yellow glyphs
  EXPECT_EQ(v[6].color[1], 235);
  EXPECT_EQ(v.back().color[0], 255);  // the red front panel last
  EXPECT_EQ(v.back().color[1], 0);
  // At 1920x1080 a canvas unit is a pixel: the back panel covers 100..500 x 100..300.
  EXPECT_EQ(Bounds(list, list.commands()[0]).xMin(), 0);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 6; ++i) {
    lo = std::min(lo, v[static_cast<size_t>(i)].x);
    hi = std::max(hi, v[static_cast<size_t>(i)].x);
  }
  EXPECT_FLOAT_EQ(lo, 100);
  EXPECT_FLOAT_EQ(hi, 500);
  // Glyphs land on whole pixels so they stay sharp.
  EXPECT_FLOAT_EQ(v[6].x, std::round(v[6].x));
}

TEST_F(UiDrawListBuilderTest, FillsCutTheirImageAndSpritesMapTheirPartOfTheTexture) {
  Image* bar = Panel("Bar", canvas, {0, 0}, {200, 40}, Color::white);
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->fillOrigin = Image::Right;
  bar->fillAmount(0.25f);
  Image* pie = Panel("Pie", canvas, {300, 0}, {100, 100}, Color::white);
  pie->type = Image::Type::Filled;
  pie->fillMethod = Image::FillMethod::Radial360;
  pie->fillAmount(0.75f);
  Image* empty = Panel("Empty", canvas, {500, 0}, {100, 100}, Color::white);
  empty->type = Image::Type::Filled;
  empty->fillAmount(0);
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>("Sheet", 4, 2, std::vector<uint8_t>(32, 255));
  sprite->rect = Vector4(2, 0, 2, 1);  // the top-right quarter
  Image* icon = Panel("Icon", canvas, {700, 0}, {50, 50}, Color::white);
  icon->sprite(sprite);
  Build();
  ASSERT_EQ(list.commands().size(), 2u);  // the atlas for plain colour, then the sprite's texture
  const Rect barBox = Bounds(list, list.commands()[0]);
  EXPECT_FLOAT_EQ(barBox.xMin(), 150);  // the bar's right quarter: 150..200
  const auto& v = list.vertices();
  EXPECT_FLOAT_EQ(v[0].x, 150);
  EXPECT_FLOAT_EQ(std::max({v[0].x, v[1].x, v[2].x, v[3].x, v[4].x, v[5].x}), 200);
  // A three-quarter pie from its centre: a fan of more than one triangle, nothing for the empty one.
  EXPECT_GT(list.commands()[0].vertexCount, 6u + 6u);
  EXPECT_LT(barBox.xMax(), 500);
  // The sprite's uvs: u over the right half, v over the top row (textures go up bottom row first).
  const UiDrawCommand& s = list.commands()[1];
  ASSERT_EQ(s.texture, sprite->texture);
  float uLo = 1, uHi = 0, vLo = 1, vHi = 0;
  for (uint32_t i = s.firstVertex; i < s.firstVertex + s.vertexCount; ++i) {
    uLo = std::min(uLo, v[i].u), uHi = std::max(uHi, v[i].u);
    vLo = std::min(vLo, v[i].v), vHi = std::max(vHi, v[i].v);
  }
  EXPECT_FLOAT_EQ(uLo, 0.5f);
  EXPECT_FLOAT_EQ(uHi, 1.0f);
  EXPECT_FLOAT_EQ(vLo, 0.5f);
  EXPECT_FLOAT_EQ(vHi, 1.0f);
}

TEST_F(UiDrawListBuilderTest, MasksClipTheirChildrenAndNestedMasksIntersect) {
  RectTransform* outer = Element("Outer", canvas, {100, 100}, {300, 300});
  outer->gameObject()->AddComponent<RectMask2D>();
  RectTransform* inner = Element("Inner", outer, {200, 200}, {300, 300});
  inner->gameObject()->AddComponent<RectMask2D>();
  Panel("Deep", inner, {0, 0}, {50, 50}, Color::white);
  Panel("Free", canvas, {0, 0}, {50, 50}, Color::white);
  Build();
  ASSERT_EQ(list.commands().size(), 2u);
  const UiClip& clip = list.commands()[0].clip;
  EXPECT_TRUE(clip.enabled);
  EXPECT_EQ(clip.x, 300);
  EXPECT_EQ(clip.y, 300);
  EXPECT_EQ(clip.width, 100);
  EXPECT_EQ(clip.height, 100);
  EXPECT_FALSE(list.commands()[1].clip.enabled);
}

TEST_F(UiDrawListBuilderTest, SlicedImagesKeepTheirCornersAtTheSpritesSizeOnScreen) {
  // A 2x canvas (3840x2160): a 48-pixel corner is 96 screen pixels whatever the panel's size.
  Screen::SetResolution(3840, 2160);
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>("Panel", 128, 128, std::vector<uint8_t>(128 * 128 * 4, 255));
  sprite->rect = Vector4(0, 0, 128, 128);
  sprite->border = Vector4(48, 48, 48, 48);
  Image* panel = Panel("Panel", canvas, {100, 100}, {800, 300}, Color::white);
  panel->sprite(sprite);
  panel->type = Image::Type::Sliced;
  Build();
  ASSERT_EQ(list.commands().size(), 1u);
  const auto& v = list.vertices();
  ASSERT_EQ(v.size(), 9u * 6u);
  // The first slice is the bottom-left corner: 96 x 96 pixels from (200, 200), the sprite's corner texels.
  const Rect corner = Rect::MinMax({std::min({v[0].x, v[1].x, v[2].x}), std::min({v[0].y, v[1].y, v[2].y})},
                                   {std::max({v[0].x, v[1].x, v[2].x}), std::max({v[0].y, v[1].y, v[2].y})});
  EXPECT_FLOAT_EQ(corner.x, 200);
  EXPECT_FLOAT_EQ(corner.y, 200);
  EXPECT_FLOAT_EQ(corner.width, 96);
  EXPECT_FLOAT_EQ(corner.height, 96);
  float uHi = 0, vHi = 0;
  for (int i = 0; i < 6; ++i) {
    uHi = std::max(uHi, v[static_cast<size_t>(i)].u);
    vHi = std::max(vHi, v[static_cast<size_t>(i)].v);
  }
  EXPECT_FLOAT_EQ(uHi, 48.0f / 128);
  EXPECT_FLOAT_EQ(vHi, 48.0f / 128);
  EXPECT_EQ(Bounds(list, list.commands()[0]), Rect(200, 200, 1600, 600));
  // Without a border it is one stretched quad; with no sprite, plain colour.
  sprite->border = Vector4(0);
  Build();
  EXPECT_EQ(list.vertices().size(), 6u);
  panel->sprite(nullptr);
  Build();
  EXPECT_EQ(list.vertices().size(), 6u);
  EXPECT_EQ(list.commands()[0].texture, nullptr);
}

TEST_F(UiDrawListBuilderTest, OutlinesAndShadowsDrawCopiesOfTheGlyphsUnderTheText) {
  auto* label = Element("Title", canvas, {100, 100}, {600, 100})->gameObject()->AddComponent<Text>();
  label->text("Hi");
  label->fontSize = 60;
  label->color = Color(1, 1, 1, 0.5f);
  Build();
  const std::vector<UiVertex> plain = list.vertices();
  ASSERT_EQ(plain.size(), 12u);

  label->effect = TextEffect::Shadow;
  label->effectColor = Color(0, 0, 0, 0.8f);
  label->effectDistance = Vector2(4, -6);
  Build();
  const auto& shadow = list.vertices();
  ASSERT_EQ(shadow.size(), 24u);
  // The shadow first (under the text), offset by its distance, its alpha times the text's.
  EXPECT_FLOAT_EQ(shadow[0].x, plain[0].x + 4);
  EXPECT_FLOAT_EQ(shadow[0].y, plain[0].y - 6);
  EXPECT_EQ(shadow[0].color[0], 0);
  EXPECT_EQ(shadow[0].color[3], 102);
  EXPECT_EQ(shadow[12].x, plain[0].x);
  EXPECT_EQ(shadow[12].color[0], 255);

  label->effect = TextEffect::Outline;
  label->effectDistance = Vector2(3, 3);
  Build();
  const auto& outline = list.vertices();
  ASSERT_EQ(outline.size(), 12u * 9u);
  // Eight copies around each glyph, as far out along the axes as the distance.
  float left = 1e9f, right = -1e9f;
  for (size_t i = 0; i < 12u * 8u; ++i) {
    left = std::min(left, outline[i].x);
    right = std::max(right, outline[i].x);
  }
  float textLeft = 1e9f, textRight = -1e9f;
  for (const UiVertex& p : plain) {
    textLeft = std::min(textLeft, p.x);
    textRight = std::max(textRight, p.x);
  }
  EXPECT_NEAR(left, textLeft - 3, 1);
  EXPECT_NEAR(right, textRight + 3, 1);
  EXPECT_EQ(outline.back().color[0], 255);  // the text itself on top
}

TEST_F(UiDrawListBuilderTest, TextWrapsToItsWidthOnlyWhenAskedTo) {
  auto* label = Element("Body", canvas, {0, 500}, {300, 400})->gameObject()->AddComponent<Text>();
  label->text("one two three four five six seven eight nine");
  label->fontSize = 40;
  auto lines = [&] {
    Build();
    std::vector<float> tops;
    for (size_t i = 0; i < list.vertices().size(); i += 6) {
      const float y = std::max({list.vertices()[i].y, list.vertices()[i + 1].y, list.vertices()[i + 2].y});
      if (std::none_of(tops.begin(), tops.end(), [&](float t) { return std::fabs(t - y) < 20; })) tops.push_back(y);
    }
    float right = 0;
    for (const UiVertex& v : list.vertices()) right = std::max(right, v.x);
    return std::make_pair(tops.size(), right);
  };
  const auto [overflowLines, overflowRight] = lines();
  EXPECT_EQ(overflowLines, 1u);
  EXPECT_GT(overflowRight, 300);  // runs past the rectangle's right edge
  label->horizontalOverflow = HorizontalWrapMode::Wrap;
  const auto [wrappedLines, wrappedRight] = lines();
  EXPECT_GE(wrappedLines, 3u);
  EXPECT_LE(wrappedRight, 300);
}

// A full atlas is first emptied of other frames' glyphs; only when this
// frame's alone do not fit does it grow, up to its largest size.
struct AtlasCase {
  const char* label;
  const char* before;  // drawn a frame earlier
  const char* text;
  int size;            // the atlas's side after the frame
  bool complete;       // every glyph drawn
};

class UiDrawListBuilderAtlas : public UiDrawListBuilderTest, public ::testing::WithParamInterface<AtlasCase> {};

TEST_P(UiDrawListBuilderAtlas, FullAtlasResetsThenGrows) {
  const AtlasCase& c = GetParam();
  GlyphAtlas small(64, 128);
  UiDrawListBuilder b(small, Resources::LoadFont("fonts/DejaVuSans"));
  auto* label = Element("Label", canvas, {0, 0}, {1900, 1000})->gameObject()->AddComponent<Text>();
  label->fontSize = 24;
  auto draw = [&](const char* text) {
    label->text(text);
    Canvas::ForceUpdateCanvases();
    b.Build(list);
  };
  if (*c.before) draw(c.before);
  Debug::ClearCapture();
  draw(c.text);
  EXPECT_EQ(small.size(), c.size);
  const size_t glyphs = std::string(c.text).size();
  EXPECT_EQ(list.vertices().size() == glyphs * 6, c.complete) << list.vertices().size() / 6 << " glyphs drawn";
  EXPECT_EQ(Debug::AnyCapturedMatches("more glyphs than the glyph atlas holds"), !c.complete);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiDrawListBuilderAtlas,
    ::testing::Values(AtlasCase{"fits", "", "ABC", 64, true},
                      AtlasCase{"staleGlyphsMakeRoom", "ABCDEFGH", "IJKLMNOP", 64, true},
                      AtlasCase{"oneFrameNeedsMore", "", "ABCDEFGHIJKLMNOPQRSTUVWX", 128, true},
                      AtlasCase{"tooManyForTheLargest", "",
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 128, false}),
    [](const auto& info) { return std::string(info.param.label); });
