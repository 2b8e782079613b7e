// A layout made at a reference size on screens narrower or squarer than it:
// the fitted panel keeps at least its minimum room, covers the screen, and
// a corner button stays whole, on the screen, and takes the touch where it
// is drawn.
#include <gtest/gtest.h>

#include "UiTest.h"
#include "engine/ui/ReferenceFit.h"

using namespace engine;

namespace {

class UiReferenceFitTest : public UiTest {
 protected:
  void SetUp() override {
    canvas = MakeCanvas();
    GameObject* go = GameObject::CreateWith<RectTransform>("Hud", canvas->transform());
    fit = go->AddComponent<ReferenceFit>();
    fit->minimumSize = {1600, 960};
    panel = static_cast<RectTransform*>(go->transform());
    corner = Element("Pedal", panel, {0, 0}, {250, 250});
    corner->anchorMin({1, 0});
    corner->anchorMax({1, 0});
    corner->pivot({1, 0});
    corner->anchoredPosition({-50, 50});
    corner->gameObject()->AddComponent<Button>();
  }
  Canvas* canvas = nullptr;
  ReferenceFit* fit = nullptr;
  RectTransform* panel = nullptr;
  RectTransform* corner = nullptr;
};

TEST_F(UiReferenceFitTest, NarrowScreensShrinkThePanelToItsMinimumRoomAndWideOnesLeaveIt) {
  struct Case {
    int width, height;
    Vector2 units;  // the panel's own size
  } cases[] = {
      {1920, 1080, {1920, 1080}},  // room enough: it covers the canvas as it is
      {2400, 1080, {2146.6f, 966.0f}},
      {2048, 1536, {1662.8f, 1247.1f}},
      {1080, 2340, {1600, 3466.7f}},  // a phone held upright
      {720, 1280, {1600, 2844.4f}},
      {3000, 600, {4800, 960}},  // a strip: the height is short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Screen::SetResolution(c.width, c.height);
    Frames(1);
    EXPECT_NEAR(panel->rect().width, c.units.x, 1);
    EXPECT_NEAR(panel->rect().height, c.units.y, 1);
    const Rect screen = panel->ScreenRect();
    EXPECT_NEAR(screen.x, 0, 0.5f);
    EXPECT_NEAR(screen.y, 0, 0.5f);
    EXPECT_NEAR(screen.width, c.width, 0.5f);
    EXPECT_NEAR(screen.height, c.height, 0.5f);
    // The corner button keeps its share of the panel and its place.
    const Rect button = corner->ScreenRect();
    EXPECT_NEAR(button.width / screen.width, 250 / c.units.x, 1e-3f);
    EXPECT_NEAR(button.xMax(), c.width - 50 * screen.width / c.units.x, 0.5f);
    EXPECT_NEAR(button.y, 50 * screen.height / c.units.y, 0.5f);
    // A finger on it, where it is drawn, presses it.
    auto* pressed = corner->gameObject()->GetComponent<Button>();
    Down(button.center());
    EXPECT_TRUE(pressed->isPressed());
    Up(button.center());
    EXPECT_FALSE(pressed->isPressed());
  }
}

}  // namespace
