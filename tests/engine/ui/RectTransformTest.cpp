/*
 * Checks how anchors, pivot, offsets and the canvas scale turn into screen rectangles. The tests
 * build a canvas with elements under it, change the layout or the resolution, then read the result
 * back as rectangles, positions or hit tests. At the 1920x1080 reference the scale is 1, so canvas
 * units and pixels agree and the expected numbers can be worked out by hand, with y growing
 * upwards from the bottom left.
 */
#include <gmock/gmock.h>

#include "UiTest.h"

using namespace engine;

namespace {

class UiRectTransformTest : public UiTest {};

void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 0.01f);
  EXPECT_NEAR(got.y, want.y, 0.01f);
  EXPECT_NEAR(got.width, want.width, 0.01f);
  EXPECT_NEAR(got.height, want.height, 0.01f);
}

TEST_F(UiRectTransformTest, TheCanvasScalesTheReferenceResolutionMatchingWidthAndHeightHalfEach) {
  struct Case {
    int width, height;
    float scale;
  };
  // The scale is the square root of the width ratio times the height ratio. 3840x2160 gives sqrt(2
  // * 2) = 2, and 1080x1920 gives sqrt(0.5625 * 1.7778) = 1, the shortage in width cancelling the
  // excess in height.
  const Case cases[] = {
      {1920, 1080, 1},
      {3840, 2160, 2},
      {1280, 720, 2.0f / 3},
      {2340, 1080, std::sqrt(2340.0f / 1920)},  // a tall phone: wider, same height
      {1080, 1920, 1},                          // portrait: half as wide, as much taller
  };
  Canvas* canvas = MakeCanvas();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Screen::SetResolution(c.width, c.height);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), static_cast<float>(c.width), 0.01f);
    ExpectRect(static_cast<RectTransform*>(canvas->transform())->ScreenRect(),
               Rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height)));
  }
  // At 0 the width alone decides: 960 / 1920 = 0.5. The height would give 1 and an equal match
  // about 0.707, so the three answers can't be confused.
  canvas->matchWidthOrHeight = 0;
  Screen::SetResolution(960, 1080);
  EXPECT_NEAR(canvas->scaleFactor(), 0.5f, 1e-4f);
}

TEST_F(UiRectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangleInItsParent) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect screen;  // expected, in a 400x200 parent at screen 760..1160, 440..640
  };
  // In the offset case the pivot lands at (960 + 30, 540 - 20) = (990, 520), and taking off half
  // the size gives the corner (940, 495). When the anchors are apart, sizeDelta is added to their
  // span: the stretched case gets 400 - 20 = 380 by 200 - 40 = 160.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {910, 515, 100, 50}},
      {"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {100, 50}, {940, 495, 100, 50}},
      {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {770, 580, 100, 50}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {770, 460, 380, 160}},
      {"right half", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {960, 440, 200, 200}},
      {"bottom strip, pivot right", {0, 0}, {1, 0}, {1, 0}, {0, 5}, {0, 30}, {760, 445, 400, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = Element("Parent", canvas->transform(), {0, 0}, {400, 200}, false);
    RectTransform* child = Element("Child", parent, {0, 0}, {0, 0}, false);
    child->anchorMin(c.anchorMin);
    child->anchorMax(c.anchorMax);
    child->pivot(c.pivot);
    child->sizeDelta(c.sizeDelta);
    child->anchoredPosition(c.anchored);
    ExpectRect(child->ScreenRect(), c.screen);
    EXPECT_NEAR(child->anchoredPosition().x, c.anchored.x, 1e-4f);
    Destroy(canvas->gameObject());
    Frames(1);
  }
}

TEST_F(UiRectTransformTest, ElementsFollowTheirAnchorsWhenTheParentOrTheScreenChanges) {
  Canvas* canvas = MakeCanvas();
  RectTransform* bar = Element("TopBar", canvas->transform(), {0, 0}, {0, 100}, false);
  bar->anchorMin({0, 1});
  bar->anchorMax({1, 1});
  bar->pivot({0.5f, 1});
  bar->anchoredPosition({0, 0});
  RectTransform* settings = Element("Button_Settings", bar, {0, 0}, {80, 80}, false);
  settings->anchorMin({1, 0.5f});
  settings->anchorMax({1, 0.5f});
  settings->anchoredPosition({-60, 0});
  // The button's centre is 60 left of the bar's right edge and the button is 80 wide, so its left
  // side is at 1920 - 60 - 40 = 1820. The bar spans 980 to 1080, its middle is 1030, and 1030 - 40
  // = 990.
  ExpectRect(settings->ScreenRect(), {1920 - 100, 1080 - 90, 80, 80});

  Screen::SetResolution(2340, 1080);  // wider phone: the button stays at the right edge
  const float s = canvas->scaleFactor();
  const Rect r = settings->ScreenRect();
  EXPECT_NEAR(r.xMax(), 2340 - 20 * s, 0.01f);
  EXPECT_NEAR(r.yMax(), 1080 - 10 * s, 0.01f);
  EXPECT_NEAR(r.width, 80 * s, 0.01f);
  ExpectRect(settings->CanvasRect(), {r.x / s, r.y / s, 80, 80});
  // Transform::position of an element is its screen position.
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(settings->position().x, r.center().x, 0.01f);
}

TEST_F(UiRectTransformTest, APlainLocalPositionWriteIsHonoured) {
  Canvas* canvas = MakeCanvas();
  RectTransform* page = Element("Page", canvas->transform(), {0, 0}, {1600, 600}, false);
  RectTransform* item = Element("Item", page, {0, 0}, {200, 200}, false);
  // Code holding a plain Transform must reach the same layout state. With centred anchors and
  // pivot the local and anchored positions agree, so -624 must be read back from anchoredPosition.
  Transform* asPlain = item;
  asPlain->localPosition(Vector3(-624, 153, 0));
  EXPECT_NEAR(item->anchoredPosition().x, -624, 1e-3f);
  EXPECT_NEAR(item->ScreenCenter().x, 960 - 624, 0.01f);
  EXPECT_NEAR(item->ScreenCenter().y, 540 + 153, 0.01f);
}

TEST_F(UiRectTransformTest, AFlattenedScaleStillMapsPointsOnTheScreenPlane) {
  Canvas* canvas = MakeCanvas();
  RectTransform* item = Element("Item", canvas->transform(), {0, 0}, {100, 100}, false);
  // A z scale of 0 leaves the full 3D matrix without an inverse, so the mapping has to work in the
  // x-y plane. The half width becomes 50 * 1.2 = 60, which puts 59 inside and 61 outside.
  item->localScale(Vector3(1.2f, 1.2f, 0));
  EXPECT_TRUE(item->ContainsScreenPoint(Centre({59, 0})));
  EXPECT_FALSE(item->ContainsScreenPoint(Centre({61, 0})));
  Vector2 local;
  ASSERT_TRUE(item->ScreenPointToLocal(Centre({60, 30}), local));
  EXPECT_NEAR(local.x, 50, 1e-3f);
  EXPECT_NEAR(local.y, 25, 1e-3f);
  item->localScale(Vector3(0, 1, 1));
  EXPECT_FALSE(item->ScreenPointToLocal(Centre(), local));
}

TEST_F(UiRectTransformTest, APlainTransformUnderACanvasCoversItsParent) {
  GameObject* canvasObject = GameObject::Create("Canvas");  // no rect transform at all
  canvasObject->AddComponent<Canvas>();
  GameObject* panel = GameObject::Create("MainMenu", canvasObject->transform());
  RectTransform* button = Element("Button_Play", panel->transform(), {0, -200}, {300, 100}, false);
  ExpectRect(RectTransform::ScreenRectOf(panel->transform()), {0, 0, 1920, 1080});
  ExpectRect(button->ScreenRect(), {810, 290, 300, 100});
}

TEST_F(UiRectTransformTest, ScreenSizesBelowOnePixelAreRefused) {
  Screen::SetResolution(0, 720);
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_TRUE(Debug::AnyCapturedMatches("Screen::SetResolution\\(0, 720\\).*kept 1920x1080"));
}

}  // namespace
