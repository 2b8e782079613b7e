/*
 * Checks the slider's value rules, its change event, the layout of its fill and handle, and its
 * answer to simulated touches. The fixture builds one slider on a canvas and runs a frame before
 * the test body starts. Tests either write the value directly or send touches through the base
 * fixture's helpers, which run a frame after each touch. A listener appends the values it hears to
 * a vector, so a test can compare them in order.
 */
#include <gmock/gmock.h>

#include "UiTest.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

namespace {

class UiSliderTest : public UiTest {
 protected:
  void SetUp() override {
    Canvas* canvas = MakeCanvas();
    // A 1000-unit track centred on the screen: x from 460 to 1460 pixels.
    RectTransform* root = Element("Slider", canvas->transform(), {0, 0}, {1000, 40});
    slider = root->gameObject()->AddComponent<Slider>();
    // The two area objects get no image, so they take no pointers themselves, unlike the track,
    // the fill and the handle.
    RectTransform* fillArea = Element("Fill Area", root, {0, 0}, {0, 0}, false);
    Stretch(fillArea);
    fill = Element("Fill", fillArea, {0, 0}, {0, 0});
    Stretch(fill);
    RectTransform* handleArea = Element("Handle Slide Area", root, {0, 0}, {0, 0}, false);
    Stretch(handleArea);
    handle = Element("Handle", handleArea, {0, 0}, {40, 40});
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    Frames(1);
  }
  static void Stretch(RectTransform* rt) {
    rt->anchorMin({0, 0});
    rt->anchorMax({1, 1});
    rt->sizeDelta({0, 0});
    rt->anchoredPosition({0, 0});
  }
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> values;
};

TEST_F(UiSliderTest, ValuesAreKeptInRangeAndWholeWhenAsked) {
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  };
  // Rounding goes to the nearest whole number (3.4 gives 3, 3.6 gives 4) and NaN ends at 0, the
  // minimum of its range. The rows share one slider: before the last one the minimum becomes 2
  // while the maximum is still 1, so the setters must bear a range that is briefly upside down.
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1.0f},  {0, 1, false, -3, 0},
      {0, 10, true, 3.4f, 3},      {0, 10, true, 3.6f, 4},     {0, 10, true, 12, 10},
      {-5, 5, false, -7, -5},      {0, 1, false, NAN, 0},      {2, 8, true, 7.5f, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set);
    slider->minValue(c.min);
    slider->maxValue(c.max);
    slider->wholeNumbers(c.whole);
    slider->value(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expected);
  }
}

TEST_F(UiSliderTest, ListenersHearEachRealChangeOnceAndNothingFromSilentWrites) {
  slider->value(0.5f);
  slider->value(0.5f);
  slider->value(2);
  slider->SetValueWithoutNotify(0.2f);
  slider->maxValue(0.1f);  // the value is pulled into the new range, and that is a change
  // The second 0.5 is no change, 2 is heard as the clamped 1, and the silent 0.2 shows up only
  // through the 0.1 it is then pulled down to.
  EXPECT_THAT(values, ElementsAre(0.5f, 1.0f, 0.1f));
  EXPECT_FLOAT_EQ(slider->value(), 0.1f);
}

TEST_F(UiSliderTest, FillAndHandleFollowTheValue) {
  slider->value(0.3f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.3f);
  EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.0f);
  EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.3f);
  EXPECT_NEAR(handle->ScreenCenter().x, 460 + 300, 0.01f);

  slider->direction = Slider::Direction::RightToLeft;
  slider->value(0.25f);
  // Filling from the right end, 0.25 spans the anchors from 1 - 0.25 = 0.75 to 1.
  EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.75f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.0f);

  auto* image = fill->gameObject()->GetComponent<Image>();
  image->type = Image::Type::Filled;
  slider->value(0.6f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.6f);
}

TEST_F(UiSliderTest, PressingTheTrackJumpsAndDraggingFollowsTheFingerWithinTheEnds) {
  Down({460 + 700, 540});
  EXPECT_NEAR(slider->value(), 0.7f, 1e-4f);
  Move({460 + 705, 540});  // no threshold for sliders
  EXPECT_NEAR(slider->value(), 0.705f, 1e-4f);
  Move({2000, 540});
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  Move({0, 540});
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  Up({0, 540});
}

TEST_F(UiSliderTest, GrabbingTheHandleOffCentreDoesNotMakeItJump) {
  slider->value(0.5f);
  Down({960 + 15, 540});  // on the handle, 15 units right of its centre
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  // The drag keeps the 15 units between finger and handle centre: 1075 - 15 = 1060, and (1060 -
  // 460) / 1000 = 0.6.
  Move({960 + 115, 540});
  EXPECT_NEAR(slider->value(), 0.6f, 1e-4f);
  Up({960 + 115, 540});
}

TEST_F(UiSliderTest, ANonInteractableSliderIgnoresFingers) {
  slider->value(0.5f);
  slider->interactable(false);
  Down({460 + 900, 540});
  Move({460 + 950, 540});
  Up({460 + 950, 540});
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
}

}  // namespace
