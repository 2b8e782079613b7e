// The canvas scaler and the safe area at the screens players hold: 16:9,
// a phone's 20:9 with a notch, a tablet's 4:3.
#include <gtest/gtest.h>

#include "UiTest.h"

using namespace engine;

namespace {

class UiSafeAreaTest : public UiTest {
 protected:
  // A bar anchored to the top-right corner of a safe area under the canvas.
  void SetUp() override {
    canvas = MakeCanvas();
    GameObject* area = GameObject::CreateWith<RectTransform>("SafeArea", canvas->transform());
    area->AddComponent<SafeArea>();
    safe = static_cast<RectTransform*>(area->transform());
    corner = Element("Button_Settings", safe, {0, 0}, {120, 120});
    corner->anchorMin({1, 1});
    corner->anchorMax({1, 1});
    corner->pivot({1, 1});
    corner->anchoredPosition({0, 0});
  }
  Canvas* canvas = nullptr;
  RectTransform* safe = nullptr;
  RectTransform* corner = nullptr;
};

TEST_F(UiSafeAreaTest, TheCanvasScalerKeepsTheReferenceOnEveryAspect) {
  struct Case {
    int width, height;
    Canvas::ScreenMatchMode mode;
    Vector2 units;  // the canvas's size
  } cases[] = {
      {1920, 1080, Canvas::ScreenMatchMode::MatchWidthOrHeight, {1920, 1080}},
      {1280, 720, Canvas::ScreenMatchMode::MatchWidthOrHeight, {1920, 1080}},
      {1280, 720, Canvas::ScreenMatchMode::Expand, {1920, 1080}},
      // Half width, half height: narrower than the reference at 4:3, shorter at 20:9.
      {2400, 1080, Canvas::ScreenMatchMode::MatchWidthOrHeight, {2146.6f, 966.0f}},
      {2048, 1536, Canvas::ScreenMatchMode::MatchWidthOrHeight, {1662.8f, 1247.1f}},
      // Expand: all of the reference fits, the extra goes to the longer side.
      {2400, 1080, Canvas::ScreenMatchMode::Expand, {2400, 1080}},
      {2048, 1536, Canvas::ScreenMatchMode::Expand, {1920, 1440}},
      {2400, 1080, Canvas::ScreenMatchMode::Shrink, {1920, 864}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Screen::SetResolution(c.width, c.height);
    canvas->screenMatchMode = c.mode;
    Frames(1);
    EXPECT_NEAR(canvas->size().x, c.units.x, 1);
    EXPECT_NEAR(canvas->size().y, c.units.y, 1);
    // The canvas covers the screen exactly.
    const Rect screen = static_cast<RectTransform*>(canvas->transform())->ScreenRect();
    EXPECT_NEAR(screen.x, 0, 0.01f);
    EXPECT_NEAR(screen.width, c.width, 0.5f);
    EXPECT_NEAR(screen.height, c.height, 0.5f);
  }
}

TEST_F(UiSafeAreaTest, AnchoredChildrenStayInsideTheInsets) {
  canvas->screenMatchMode = Canvas::ScreenMatchMode::Expand;
  struct Case {
    int width, height;
    Screen::Insets insets;
  } cases[] = {
      {1920, 1080, {0, 0, 0, 0}},
      {2400, 1080, {132, 0, 96, 63}},   // a landscape phone: notch left, rounded corners, home bar
      {2048, 1536, {0, 48, 0, 40}},     // a tablet's status and home bars
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Screen::SetResolution(c.width, c.height);
    Screen::SetSafeAreaInsets(c.insets);
    Frames(1);
    const Rect area = safe->ScreenRect();
    EXPECT_NEAR(area.x, c.insets.left, 0.5f);
    EXPECT_NEAR(area.y, c.insets.bottom, 0.5f);
    EXPECT_NEAR(area.xMax(), c.width - c.insets.right, 0.5f);
    EXPECT_NEAR(area.yMax(), c.height - c.insets.top, 0.5f);
    // The corner button's top-right corner sits at the safe area's, at its own size in canvas units.
    const Rect button = corner->ScreenRect();
    EXPECT_NEAR(button.xMax(), c.width - c.insets.right, 0.5f);
    EXPECT_NEAR(button.yMax(), c.height - c.insets.top, 0.5f);
    EXPECT_NEAR(button.width, 120 * canvas->scaleFactor(), 0.5f);
  }
}

TEST_F(UiSafeAreaTest, InsetsThatMeetLeaveAnEmptyAreaAndBadInsetsAreRefused) {
  Screen::SetResolution(1000, 500);
  Screen::SetSafeAreaInsets({600, 0, 600, 0});
  Frames(1);
  EXPECT_EQ(Screen::safeArea().width, 0);
  EXPECT_NEAR(safe->ScreenRect().x, 500, 0.5f);
  Screen::SetSafeAreaInsets({-1, 0, 0, 0});
  EXPECT_EQ(Screen::safeAreaInsets().left, 600);  // kept
}

}  // namespace
