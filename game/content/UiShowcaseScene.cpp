/*
 * Builds a demonstration screen out of UI objects alone. Build makes the camera and canvas, lays
 * the backdrop over the whole canvas, and hangs the two bars and two panels below a safe area
 * rect. Each part is put together the same way: make a rect with DebugUi::Box or Fill, then add a
 * graphic with Picture, Words or one of the helpers on top of them. What lies behind is created
 * before what sits on it, so shadows come before panels and plates before labels. One Fonts object
 * is loaded per build and passed to every part.
 */
#include "game/content/UiShowcaseScene.h"

#include <memory>
#include <string>

#include "game/content/DebugUi.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace game {

using namespace engine;

namespace {

const Color kNavy{0.11f, 0.15f, 0.33f, 1};
const Color kInk{0.05f, 0.07f, 0.18f, 1};
const Color kGold{1, 0.84f, 0.2f, 1};
const Color kOrange{1, 0.55f, 0.08f, 1};
const Color kGreen{0.3f, 0.86f, 0.28f, 1};
const Color kBlue{0.22f, 0.6f, 1, 1};
const Color kPurple{0.62f, 0.3f, 1, 1};

// These code points lie in Unicode's private use area, so they mean something only in the icon
// font. Draw them through Icon, which picks that font.
constexpr char32_t kIconSettings = 0xF493, kIconHome = 0xF2DC, kIconPlay = 0xF40A, kIconPause = 0xF3E4;

// The member initialisers load the fonts when a Fonts is constructed, so nothing is loaded until
// Build makes one.
struct Fonts {
  std::shared_ptr<Font> display = Resources::LoadFont("fonts/LeagueSpartan-Bold");
  std::shared_ptr<Font> body = Resources::LoadFont("fonts/DejaVuSans");
  std::shared_ptr<Font> icons = Resources::LoadFont("fonts/materialdesignicons-webfont");
};

// Covers its parent, `inset` units in from each edge (negative: out).
RectTransform* Fill(const std::string& name, Transform* parent, float inset = 0) {
  // The cast holds because CreateWith is asked for a RectTransform as the object's transform.
  auto* rt = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
  rt->anchorMin({0, 0});
  rt->anchorMax({1, 1});
  rt->offsetMin({inset, inset});
  // Offsets are measured from the anchors, so the upper corner needs the negated inset to move
  // inwards. An inset of 10 in a 200x100 parent leaves 180x80.
  rt->offsetMax({-inset, -inset});
  return rt;
}

// Adds the sprite to an existing rect and turns raycasts off, so a decoration lying over a button
// doesn't take its presses. PushButton turns them on again for its own plate.
Image* Picture(RectTransform* rt, const std::string& sprite, Color color = Color::white) {
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->sprite(Resources::LoadSprite("ui/" + sprite));
  image->color = color;
  image->raycastTarget = false;
  // A sprite with a border is sliced, so its corners keep their size while the middle stretches
  // and one panel sprite serves many sizes. A sprite without one keeps its proportions inside the
  // rect, unless the caller clears preserveAspect as Build does for the backdrop.
  if (image->sprite() && image->sprite()->border != Vector4(0)) image->type = Image::Type::Sliced;
  else image->preserveAspect = true;
  return image;
}

// The base of all text here. Raycasts are off so that a press on a label reaches the button image
// beneath it.
Text* Words(RectTransform* rt, const std::string& text, const std::shared_ptr<Font>& font, int size, Color color,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text(text);
  t->font = font;
  t->fontSize = size;
  t->color = color;
  t->alignment = alignment;
  t->raycastTarget = false;
  return t;
}

// Titles and numbers: the display font, outlined in a dark shade.
Text* Title(RectTransform* rt, const std::string& text, const Fonts& f, int size, Color color, Color outline,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
  Text* t = Words(rt, text, f.display, size, color, alignment);
  t->effect = TextEffect::Outline;
  t->effectColor = outline;
  // The outline grows with the font: size 56 gives 3.5 units and size 92 gives 5.75. The casts
  // matter, as integer division would cut 92 / 16 down to 5.
  t->effectDistance = Vector2(static_cast<float>(size) / 16, static_cast<float>(size) / 16);
  return t;
}

Text* Icon(RectTransform* rt, char32_t codepoint, const Fonts& f, int size, Color color = Color::white) {
  // Text takes a UTF-8 string, so the single code point is encoded first.
  Text* t = Words(rt, EncodeUtf8(codepoint), f.icons, size, color);
  t->effect = TextEffect::Shadow;
  t->effectColor = Color(0, 0, 0, 0.35f);
  t->effectDistance = Vector2(0, -4);
  return t;
}

// A tinted arcade button that presses in and springs back.
RectTransform* PushButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 position,
                          Vector2 size, const std::string& sprite, Color colour) {
  RectTransform* rt = DebugUi::Box(name, parent, anchor, pivot, position, size);
  Image* image = Picture(rt, sprite, colour);
  // Picture has just switched this off; without it the button would have no graphic to catch a
  // press.
  image->raycastTarget = true;
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->pressedScale = 0.92f;
  button->targetGraphic = Ref<Graphic>(image);
  return rt;
}

// A soft shadow under a panel.
void Shadow(Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
  // The shadow is 56 units larger both ways. With a pivot on the panel's edge all the extra width
  // grows away from that edge, so callers move the position 28 units outwards to split it evenly.
  // With a centred vertical pivot and the drop of 16, it shows 44 units below the panel and 12
  // above.
  Picture(DebugUi::Box("Shadow", parent, anchor, pivot, position + Vector2(0, -16), size + Vector2(56, 56)), "shadow");
}

void TopBar(Transform* safe, const Fonts& f) {
  RectTransform* bar = DebugUi::Box("TopBar", safe, {0.5f, 1}, {0.5f, 1}, {0, 0}, {1920, 150});
  // Stretches the bar along the top edge. With the anchors apart, sizeDelta adds to the parent's
  // width, so its x must go from 1920 to 0.
  bar->anchorMin({0, 1});
  bar->anchorMax({1, 1});
  bar->sizeDelta({0, 150});
  RectTransform* coins = DebugUi::Box("Coins", bar, {0, 0.5f}, {0, 0.5f}, {70, 0}, {330, 92});
  Picture(coins, "pill", Color(0.05f, 0.08f, 0.22f, 0.85f));
  // The coin's centre sits on the pill's left edge, so 58 of its 116 units lie inside; the number
  // starts at 70 to clear it. The gem below follows the same pattern, with 52 and 60.
  Picture(DebugUi::Box("Image_Coin", coins, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {116, 116}), "coin");
  Title(DebugUi::Box("Text_Coins", coins, {0, 0}, {0, 0}, {70, 0}, {240, 92}), "12,450", f, 56, Color::white, kInk);
  RectTransform* gems = DebugUi::Box("Gems", bar, {0, 0.5f}, {0, 0.5f}, {490, 0}, {220, 92});
  Picture(gems, "pill", Color(0.05f, 0.08f, 0.22f, 0.85f));
  Picture(DebugUi::Box("Image_Gem", gems, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {104, 104}), "gem");
  Title(DebugUi::Box("Text_Gems", gems, {0, 0}, {0, 0}, {60, 0}, {150, 92}), "85", f, 56, Color::white, kInk);
  // The counters reach 710 units in from the left but the round buttons only 316 from the right,
  // so the title sits 90 right of centre.
  Title(DebugUi::Box("Text_Title", bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {90, 0}, {700, 130}), "NITRO RAMPS", f, 92, kGold, kInk);
  const char32_t icons[] = {kIconSettings, kIconPause};
  for (int i = 0; i < 2; ++i) {
    // Placed from the right edge inwards: at 40 and then 190 units, which leaves 24 between the
    // two buttons.
    RectTransform* b = PushButton(i == 0 ? "Button_Settings" : "Button_Pause", bar, {1, 0.5f}, {1, 0.5f},
                                  {-40.0f - 150.0f * static_cast<float>(i), 0}, {126, 126}, "button_round", kBlue);
    Icon(Fill("Icon", b->transform(), 0), icons[i], f, 72);
  }
}

void GaragePanel(Transform* safe, const Fonts& f) {
  // Held to the left edge as LevelPanel is to the right, so extra width opens between them. At
  // 1920 units, 40 + 820 here and 960 + 40 there leave 60.
  const Vector2 anchor{0, 0.5f}, pivot{0, 0.5f}, at{40, 10}, size{820, 640};
  Shadow(safe, anchor, pivot, at + Vector2(-28, 0), size);
  RectTransform* panel = DebugUi::Box("Panel_Garage", safe, anchor, pivot, at, size);
  Picture(panel, "panel");
  Title(DebugUi::Box("Text_Header", panel, {0, 1}, {0, 1}, {50, -34}, {520, 90}), "GARAGE", f, 78, kOrange, kInk,
        TextAnchor::MiddleLeft);
  Picture(DebugUi::Box("Image_Nitro", panel, {1, 1}, {1, 1}, {-44, -30}, {100, 100}), "nitro_flame");
  Text* body = Words(DebugUi::Box("Text_Body", panel, {0, 1}, {0, 1}, {52, -128}, {716, 130}),
                     "Pick a car, tune it up and hit the ramps. Every star you earn opens a new track, and coins buy "
                     "faster rides.",
                     f.body, 36, Color(0.2f, 0.24f, 0.4f, 1), TextAnchor::UpperLeft);
  body->horizontalOverflow = HorizontalWrapMode::Wrap;
  body->effect = TextEffect::Shadow;
  body->effectColor = Color(0.55f, 0.62f, 0.85f, 0.45f);
  body->effectDistance = Vector2(2, -3);
  struct Stat {
    const char* name;
    float value;
    Color colour;
  } stats[] = {{"SPEED", 0.78f, kOrange}, {"HANDLING", 0.55f, kBlue}, {"NITRO", 0.9f, Color(0.2f, 0.85f, 1, 1)}};
  for (int i = 0; i < 3; ++i) {
    // Rows start at -272, -330 and -388. The bar is 40 high and starts 8 lower than its 56 high
    // label, so both share a centre line.
    const float y = -272.0f - 58.0f * static_cast<float>(i);
    Words(DebugUi::Box(std::string("Text_") + stats[i].name, panel, {0, 1}, {0, 1}, {52, y}, {250, 56}), stats[i].name,
          f.display, 40, kNavy, TextAnchor::MiddleLeft);
    RectTransform* back = DebugUi::Box("Bar", panel, {0, 1}, {0, 1}, {300, y - 8}, {470, 40});
    Picture(back, "bar_back");
    RectTransform* fill = Fill("Fill", back, 0);
    // The right anchor sets the filled share of the bar: 0.78 of 470 units is 366.6. Values must
    // stay within 0 to 1 or the fill leaves its back plate.
    fill->anchorMax({stats[i].value, 1});
    Picture(fill, "bar_fill", stats[i].colour);
  }
  RectTransform* buy = PushButton("Button_Buy", panel, {0, 0}, {0, 0}, {48, 36}, {350, 124}, "button", kGreen);
  Picture(DebugUi::Box("Image_Coin", buy, {0, 0.5f}, {0, 0.5f}, {36, 6}, {76, 76}), "coin");
  Title(DebugUi::Box("Text_Cost", buy, {0, 0}, {0, 0}, {112, 10}, {220, 114}), "2,500", f, 60, Color::white,
        Color(0.05f, 0.3f, 0.05f, 1), TextAnchor::MiddleLeft);
  // Two 350 wide buttons with margins of 48 leave 24 units between them on the 820 wide panel.
  RectTransform* select = PushButton("Button_Select", panel, {1, 0}, {1, 0}, {-48, 36}, {350, 124}, "button", kBlue);
  Title(Fill("Text", select, 0), "SELECT", f, 60, Color::white, Color(0.05f, 0.18f, 0.45f, 1));
}

void LevelPanel(Transform* safe, const Fonts& f) {
  const Vector2 anchor{1, 0.5f}, pivot{1, 0.5f}, at{-40, 10}, size{960, 640};
  Shadow(safe, anchor, pivot, at + Vector2(28, 0), size);
  RectTransform* panel = DebugUi::Box("Panel_Levels", safe, anchor, pivot, at, size);
  Picture(panel, "panel_dark");
  Title(DebugUi::Box("Text_Header", panel, {0.5f, 1}, {0.5f, 1}, {0, -24}, {600, 90}), "EASY LEVELS", f, 70, Color::white,
        kInk);
  const int stars[] = {3, 3, 2, 1, 0, -1, -1, -1};  // -1: locked
  for (int i = 0; i < 8; ++i) {
    // Four plates to a row: i = 5 is column 1 of row 1, at x = 280, y = -382. The 66 units between
    // rows leave room for the stars that hang below each plate.
    const float x = 58.0f + 222.0f * static_cast<float>(i % 4);
    const float y = -136.0f - 246.0f * static_cast<float>(i / 4);
    const bool locked = stars[i] < 0;
    RectTransform* plate = PushButton("Level " + std::to_string(i + 1), panel, {0, 1}, {0, 1}, {x, y}, {180, 180},
                                      "level_button", locked ? Color(0.5f, 0.56f, 0.7f, 1) : Color::white);
    // A locked plate gets neither number nor stars, so the -1 never reaches the star loop.
    if (locked) {
      Picture(DebugUi::Box("Image_Lock", plate, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 8}, {96, 96}), "lock");
      continue;
    }
    Title(DebugUi::Box("Text_LevelNumber", plate, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 16}, {170, 120}), std::to_string(i + 1), f,
          88, Color::white, Color(0.03f, 0.2f, 0.5f, 1));
    for (int s = 0; s < 3; ++s) {
      // The middle star is larger, 64 against 56, and 4 units higher, so all three end 28 units
      // below the plate's edge. A level with 2 stars shows two full ones and an empty one.
      Picture(DebugUi::Box("Image_Star", plate, {0.5f, 0}, {0.5f, 0.5f}, {-56.0f + 56.0f * static_cast<float>(s), s == 1 ? 4.0f : 0},
                  {s == 1 ? 64.0f : 56.0f, s == 1 ? 64.0f : 56.0f}),
              s < stars[i] ? "star" : "star_empty");
    }
  }
}

void BottomBar(Transform* safe, const Fonts& f) {
  // The bar has a fixed width and its buttons are placed from its bottom centre, so the group
  // stays together in the middle on a wider screen, unlike the corners of TopBar.
  RectTransform* bar = DebugUi::Box("BottomBar", safe, {0.5f, 0}, {0.5f, 0}, {0, 24}, {1840, 150});
  RectTransform* play = PushButton("Button_Play", bar, {0.5f, 0}, {0.5f, 0}, {0, 0}, {430, 150}, "button", kOrange);
  Icon(DebugUi::Box("Icon", play, {0, 0.5f}, {0, 0.5f}, {40, 6}, {110, 110}), kIconPlay, f, 96);
  Title(DebugUi::Box("Text", play, {0, 0}, {0, 0}, {150, 12}, {250, 138}), "PLAY", f, 76, Color::white,
        Color(0.45f, 0.16f, 0, 1), TextAnchor::MiddleLeft);
  RectTransform* home = PushButton("Button_Home", bar, {0.5f, 0}, {0.5f, 0}, {-330, 8}, {130, 130}, "button_round",
                                   kGreen);
  Icon(Fill("Icon", home, 0), kIconHome, f, 76);
  RectTransform* ok = PushButton("Button_Ok", bar, {0.5f, 0}, {0.5f, 0}, {-520, 8}, {170, 124}, "button", kBlue);
  Title(Fill("Text", ok, 0), "OK", f, 56, Color::white, Color(0.05f, 0.18f, 0.45f, 1));
  RectTransform* video = PushButton("Button_FreeCoins", bar, {0.5f, 0}, {0.5f, 0}, {400, 8}, {330, 130}, "button",
                                    kPurple);
  Picture(DebugUi::Box("Image_Video", video, {0, 0.5f}, {0, 0.5f}, {26, 6}, {88, 88}), "video_badge");
  Title(DebugUi::Box("Text", video, {0, 0}, {0, 0}, {118, 10}, {200, 120}), "FREE", f, 60, Color::white,
        Color(0.25f, 0.05f, 0.45f, 1), TextAnchor::MiddleLeft);
  RectTransform* toggle = DebugUi::Box("Toggle_Vibration", bar, {0.5f, 0}, {0.5f, 0}, {700, 14}, {120, 120});
  Picture(toggle, "panel");
  Picture(DebugUi::Box("Image_Check", toggle, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {92, 92}), "check");
}

}  // namespace

// Build needs no object, so the scene can be registered by name with a plain function. Register
// has to run before the scene is asked for.
void UiShowcaseScene::Register() { World::Current().RegisterScene(kName, [] { Build(); }); }

void UiShowcaseScene::Build() {
  auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Color(0.03f, 0.04f, 0.12f, 1);
  GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
  // The whole 1920x1080 reference stays on every screen; wider or taller
  // screens get more room around it.
  root->AddComponent<Canvas>()->screenMatchMode = Canvas::ScreenMatchMode::Expand;
  Transform* canvas = root->transform();
  // A child of the canvas, not of the safe area, so that it also fills the screen behind a notch.
  Image* backdrop = Picture(Fill("Backdrop", canvas), "garage_backdrop");
  // Picture keeps the proportions of a sprite without a border, which would leave gaps on other
  // aspects.
  backdrop->preserveAspect = false;
  RectTransform* safe = Fill("SafeArea", canvas);
  safe->gameObject()->AddComponent<SafeArea>();
  const Fonts fonts;
  TopBar(safe, fonts);
  GaragePanel(safe, fonts);
  LevelPanel(safe, fonts);
  BottomBar(safe, fonts);
}

}  // namespace game
