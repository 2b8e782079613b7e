// The UI pass on real pixels: panels, fills, sprites, masks and text.
#include "engine/render/gl/GlSceneTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

RectTransform* Element(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->anchorMin({0, 0});
  rt->anchorMax({0, 0});
  rt->pivot({0, 0});
  rt->anchoredPosition(position);
  rt->sizeDelta(size);
  return rt;
}

}  // namespace

TEST_F(GlSceneTest, UiDrawsOverTheWorldWithFillsMasksSpritesAndText) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
  root->AddComponent<Canvas>()->referenceResolution = Vector2(kWidth, kHeight);  // one unit, one pixel
  Transform* canvas = root->transform();

  // A green bar filled halfway from the left, tinted to half brightness.
  auto* bar = Element("Bar", canvas, {0, 0}, {100, 20})->gameObject()->AddComponent<Image>();
  bar->color = Color::green;
  bar->tint(Color(0.5f, 0.5f, 0.5f, 1));
  bar->type = Image::Type::Filled;
  bar->fillAmount(0.5f);
  // A masked panel whose child spills past it: only the part inside shows.
  RectTransform* mask = Element("Mask", canvas, {200, 0}, {40, 40});
  mask->gameObject()->AddComponent<RectMask2D>();
  Element("Spill", mask, {0, 0}, {100, 100})->gameObject()->AddComponent<Image>()->color = Color::blue;
  // A sprite: the lower half of a texture, red above blue; only blue is drawn.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) rgba.insert(rgba.end(), {uint8_t(y == 0 ? 255 : 0), 0, uint8_t(y == 0 ? 0 : 255), 255});
  }
  auto texture = std::make_shared<Texture>("TwoTone", 2, 2, rgba);
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = texture;
  sprite->rect = Vector4(0, 1, 2, 1);
  auto* picture = Element("Picture", canvas, {0, 100}, {40, 40})->gameObject()->AddComponent<Image>();
  picture->sprite(sprite);
  // White text, and a text whose font is damaged (drawn in the default font).
  auto* text = Element("Label", canvas, {100, 120}, {200, 50})->gameObject()->AddComponent<Text>();
  text->text("HELLO");
  text->fontSize = 40;
  auto* broken = Element("Broken", canvas, {100, 60}, {200, 50})->gameObject()->AddComponent<Text>();
  broken->text("WORLD");
  broken->fontSize = 40;
  broken->font = std::make_shared<Font>();
  broken->font->name = "Scrambled";
  broken->font->ttf.assign(64, 0xAB);
  Draw();

  const Rgb filled = At(25, 10), empty = At(75, 10);
  EXPECT_TRUE(filled.g > 110 && filled.g < 145) << filled.g;  // green x half tint
  EXPECT_LT(empty.Sum(), 20);
  EXPECT_GT(At(220, 20).b, 200);  // inside the mask
  EXPECT_LT(At(260, 20).Sum(), 20);  // the child past the mask's edge
  const Rgb pic = At(20, 120);
  EXPECT_GT(pic.b, 200);
  EXPECT_LT(pic.r, 30);
  auto litPixels = [&](int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) n += At(x, y).Sum() > 600;
    }
    return n;
  };
  EXPECT_GT(litPixels(100, 120, 200, 50), 150);
  EXPECT_GT(litPixels(100, 60, 200, 50), 150);
  EXPECT_TRUE(Debug::AnyCapturedMatches("font 'Scrambled' cannot be read"));
  // Panels and text share the glyph atlas: few draw calls for all of it.
  EXPECT_LE(renderer->stats().uiDrawCalls, 4);
}

TEST_F(GlSceneTest, TextsWithoutAFontMeasureInTheFontTheyAreDrawnIn) {
  GameObject* go = GameObject::CreateWith<RectTransform>("Label");
  auto* label = go->AddComponent<Text>();
  label->fontSize = 40;
  label->text("Wide WWW and iii");
  auto* explicitDefault = GameObject::CreateWith<RectTransform>("Same")->AddComponent<Text>();
  explicitDefault->font = Resources::LoadFont(GlRenderer::kDefaultFont);
  ASSERT_NE(explicitDefault->font, nullptr);
  explicitDefault->fontSize = 40;
  explicitDefault->text(label->text());
  // With the renderer drawing: the default font's own advances and line height.
  EXPECT_FLOAT_EQ(label->preferredWidth(), explicitDefault->preferredWidth());
  EXPECT_FLOAT_EQ(label->preferredHeight(), explicitDefault->preferredHeight());
  const float estimate = 16 * 0.5f * 40;  // sixteen characters at half the size each
  EXPECT_GT(std::abs(label->preferredWidth() - estimate), 20.0f);
  // Once nothing draws it, it is an estimate again (as headless runs measure).
  renderer->Shutdown();
  EXPECT_FLOAT_EQ(label->preferredWidth(), estimate);
  renderer = nullptr;
}

// The shipped look on real pixels: a sliced panel keeps its thin rim and
// round corners at any width, and an outlined title in the display font and
// an icon glyph both show.
TEST_F(GlSceneTest, SlicedPanelsKeepTheirCornersAndOutlinedTextAndIconsDraw) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  Resources::SetRoot(NITRO_SOURCE_ASSETS);
  GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
  root->AddComponent<Canvas>()->referenceResolution = Vector2(kWidth, kHeight);  // one unit, one pixel
  Transform* canvas = root->transform();
  Element("Backdrop", canvas, {0, 0}, {kWidth, kHeight})->gameObject()->AddComponent<Image>()->color =
      Color(0.5f, 0.5f, 0.5f, 1);
  // 300 units wide from a 128-pixel sprite: stretched whole, its 4-pixel rim would be 9 wide.
  auto* panel = Element("Panel", canvas, {20, 10}, {300, 120})->gameObject()->AddComponent<Image>();
  panel->sprite(Resources::LoadSprite("ui/panel"));
  ASSERT_NE(panel->sprite(), nullptr);
  ASSERT_EQ(panel->sprite()->border, Vector4(48, 48, 48, 48)) << "assets/ui/sprites.json gives the panel's border";
  panel->type = Image::Type::Sliced;
  auto* title = Element("Title", canvas, {10, 131}, {200, 48})->gameObject()->AddComponent<Text>();
  title->font = Resources::LoadFont("fonts/LeagueSpartan-Bold");
  ASSERT_NE(title->font, nullptr);
  title->text("GO!");
  title->fontSize = 44;
  title->effect = TextEffect::Outline;
  title->effectColor = Color(0, 0, 0, 1);
  title->effectDistance = Vector2(3, 3);
  auto* icon = Element("Icon", canvas, {255, 131}, {48, 48})->gameObject()->AddComponent<Text>();
  icon->font = Resources::LoadFont("fonts/materialdesignicons-webfont");
  ASSERT_NE(icon->font, nullptr);
  icon->text("\xEF\x93\x8E");  // U+F4CE, the star
  icon->fontSize = 44;
  icon->color = Color(1, 0.8f, 0, 1);
  Draw();
  // Rows from the bottom: the panel's middle row crosses its rim, then its white face.
  EXPECT_LT(At(22, 70).Sum(), 300) << "the rim";
  EXPECT_GT(At(28, 70).Sum(), 690) << "8 px in is the face, not a stretched rim";
  EXPECT_GT(At(312, 70).Sum(), 690);
  EXPECT_GT(At(170, 122).Sum(), 690) << "the face under the top edge";
  // The corner is round: its very tip shows the grey behind.
  const Rgb tip = At(22, 12);
  EXPECT_NEAR(tip.r, 128, 12);
  EXPECT_NEAR(tip.b, 128, 12);
  int white = 0, black = 0, gold = 0;
  for (int y = 131; y < 179; ++y) {
    for (int x = 10; x < 210; ++x) {
      white += At(x, y).Sum() > 700;
      black += At(x, y).Sum() < 60;
    }
  }
  for (int y = 131; y < 179; ++y) {
    for (int x = 255; x < 303; ++x) gold += At(x, y).r > 200 && At(x, y).b < 80;
  }
  EXPECT_GT(white, 300) << "the title's letters";
  EXPECT_GT(black, 300) << "their outline";
  EXPECT_GT(gold, 300) << "the icon";
}
