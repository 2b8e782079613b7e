/*
 * Drives a 300x100 button with pointer input and checks the events, tint and scale that follow.
 * The fixture's listeners record a word for each press, release and click, so a test sends taps or
 * separate touches, lets frames pass, and compares the recorded words with an exact, ordered list.
 * Since the record keeps growing, a test that looks at a later tap alone clears it first. One test
 * uses UiEvent by itself, without a fixture.
 */
#include <gmock/gmock.h>

#include "UiTest.h"
#include "engine/core/Time.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class UiButtonTest : public UiTest {
 protected:
  void SetUp() override {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = Element("Button_Play", canvas->transform(), {0, 0}, {300, 100});
    button = rt->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([this] { j.Add("click"); });
    button->onPointerDown.AddListener([this] { j.Add("down"); });
    button->onPointerUp.AddListener([this] { j.Add("up"); });
    // Element has already put an Image on the object; this is the one whose tint and hitScale the
    // tests read.
    image = rt->gameObject()->GetComponent<Image>();
    // The tint test expects the normal colour without running a frame of its own, so it starts
    // from the state after this one.
    Frames(1);
  }
  Button* button = nullptr;
  Image* image = nullptr;
};

TEST_F(UiButtonTest, ATapPressesReleasesAndClicks) {
  Tap(Centre());
  EXPECT_THAT(j.lines, ElementsAre("down", "up", "click"));
}

// The first tap must leave nothing behind: the exact list at the end would also show events held
// back and delivered once the button is interactable again.
TEST_F(UiButtonTest, ANonInteractableButtonIgnoresATap) {
  button->interactable(false);
  Tap(Centre());
  EXPECT_THAT(j.lines, IsEmpty());
  button->interactable(true);
  Tap(Centre());
  EXPECT_THAT(j.lines, ElementsAre("down", "up", "click"));
}

TEST_F(UiButtonTest, ASwitchedOffButtonComponentIgnoresInputButOtherHandlersOnItsObjectDoNot) {
  // PointerLog writes the object's name with each event while the button's listeners write bare
  // words, so the list tells which of the two ran.
  button->gameObject()->AddComponent<PointerLog>(&j);
  button->enabled(false);
  Tap(Centre());
  EXPECT_THAT(j.lines, ElementsAre("Button_Play:Down", "Button_Play:Up", "Button_Play:Click"));
}

// Neither up nor click may follow the press, yet isPressed must end false, so the held state has
// to be dropped without the release event.
TEST_F(UiButtonTest, SwitchingTheButtonOffWhileHeldSendsNoRelease) {
  Down(Centre());
  button->enabled(false);
  Up(Centre());
  EXPECT_THAT(j.lines, ElementsAre("down"));
  EXPECT_FALSE(button->isPressed());
}

// The second press adds no second down. Lifting finger 1 clicks while finger 2 still holds the
// button, so up waits for the last release and comes just before that finger's click.
TEST_F(UiButtonTest, TwoFingersHoldItFromTheFirstPressToTheLastRelease) {
  Input::SimulateTouch(1, Centre({-50, 0}), TouchPhase::Began);
  Input::SimulateTouch(2, Centre({50, 0}), TouchPhase::Began);
  Frames(1);
  Input::SimulateTouch(1, Centre({-50, 0}), TouchPhase::Ended);
  Frames(1);
  EXPECT_TRUE(button->isPressed());
  Input::SimulateTouch(2, Centre({50, 0}), TouchPhase::Ended);
  Frames(1);
  EXPECT_THAT(j.lines, ElementsAre("down", "click", "up", "click"));
  EXPECT_FALSE(button->isPressed());
}

TEST_F(UiButtonTest, TintShowsPressedAndDisabledStatesAndFadesInRealTime) {
  button->colors.fadeDuration = 0.1f;
  EXPECT_EQ(image->tint(), button->colors.normalColor);
  Time::timeScale(0);  // menus fade in a paused game too
  Down(Centre());
  // Six frames are enough to finish the 0.1 s fade; the two frames after the release are not.
  Frames(6);
  EXPECT_EQ(image->tint(), button->colors.pressedColor);
  Up(Centre());
  Frames(2);
  // A red strictly between the pressed red and 1 shows a fade under way rather than a jump to the
  // end colour.
  const Color mid = image->tint();
  EXPECT_GT(mid.r, button->colors.pressedColor.r);
  EXPECT_LT(mid.r, 1.0f);
  Frames(6);
  EXPECT_EQ(image->tint(), button->colors.normalColor);
  button->interactable(false);
  Frames(7);
  EXPECT_EQ(image->tint(), button->colors.disabledColor);
  EXPECT_EQ(image->color, Color::white);  // the authored colour stays
}

TEST_F(UiButtonTest, AListenerWithAnOwnerStopsOnceTheOwnerIsFreed) {
  GameObject* screen = GameObject::Create("Screen");
  button->onClick.AddListener([this] { j.Add("screen"); }, screen);
  Tap(Centre());
  Destroy(screen);
  // A frame passes between Destroy and the next tap; nothing is claimed about a click in that gap.
  Frames(1);
  j.Clear();
  Tap(Centre());
  EXPECT_THAT(j.lines, ElementsAre("down", "up", "click"));
  // The one listener left is the click listener from SetUp, which has no owner.
  EXPECT_EQ(button->onClick.listenerCount(), 1);
}

TEST(UiEvent, ListenersChangedDuringAnInvocationTakeEffectNextTime) {
  UiEvent<int> event;
  std::vector<std::string> calls;
  int second = 0;
  // The first listener captures second by reference, because the handle is assigned only after
  // this call returns. During Invoke(1) it removes the second listener, which then does not run in
  // that same pass, and adds a late one, which does not run in it either.
  event.AddListener([&](int v) {
    calls.push_back("first " + std::to_string(v));
    event.RemoveListener(second);
    event.AddListener([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = event.AddListener([&](int v) { calls.push_back("second " + std::to_string(v)); });
  event.Invoke(1);
  EXPECT_THAT(calls, ElementsAre("first 1"));
  calls.clear();
  // This also drops the late listener added during the first Invoke, so Invoke(2) calls nothing.
  event.RemoveAllListeners();
  event.Invoke(2);
  EXPECT_THAT(calls, IsEmpty());
}

}  // namespace

// In a paused game (time scale 0): the press shrinks the button and tints
// it, the release springs it back past its size and settles, in real time.
TEST_F(UiButtonTest, APressedButtonScalesAndTintsAndSpringsBackInRealTime) {
  button->pressedScale = 0.9f;
  button->transform()->localScale(Vector3(2, 2, 1));  // its own scale, which the press is relative to
  Time::timeScale(0);
  Input::SimulateTouch(1, Centre(), TouchPhase::Began);
  Frames(8);  // past the press and the tint's fade
  // The press multiplies the button's own scale: 2 * 0.9 is 1.8, and the depth goes from 1 to 0.9.
  EXPECT_NEAR(button->transform()->localScale().x, 1.8f, 1e-4f);
  EXPECT_NEAR(button->transform()->localScale().z, 0.9f, 1e-4f);
  EXPECT_EQ(image->tint(), button->colors.pressedColor);
  Input::SimulateTouch(1, Centre(), TouchPhase::Ended);
  float largest = 0;
  // Keeping the largest scale of twenty frames catches the overshoot without fixing the frame it
  // falls on.
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    largest = std::max(largest, button->transform()->localScale().x);
  }
  EXPECT_GT(largest, 2.0f);  // the overshoot
  EXPECT_LT(largest, 2.2f);
  EXPECT_FLOAT_EQ(button->transform()->localScale().x, 2.0f);
  EXPECT_EQ(image->tint(), button->colors.normalColor);
  EXPECT_THAT(j.lines, ElementsAre("down", "up", "click"));
  // Hidden while held, it comes back at its own size.
  Down(Centre());
  Frames(5);
  // No frame runs between this and the check, so deactivation itself has to restore the scale.
  button->gameObject()->SetActive(false);
  EXPECT_FLOAT_EQ(button->transform()->localScale().x, 2.0f);
}

TEST_F(UiButtonTest, AScaleOfOneLeavesTheTransformAlone) {
  // A button that remembered the scale at the press would put 1.5 back on release; finding 1.7 at
  // the end shows that it wrote nothing.
  button->transform()->localScale(Vector3(1.5f, 1.5f, 1.5f));
  Down(Centre());
  Frames(10);
  // Something else (a pulse tween) may own the scale: the press does not touch it.
  button->transform()->localScale(Vector3(1.7f, 1.7f, 1.7f));
  Up(Centre());
  Frames(20);
  EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1.7f);
}

TEST_F(UiButtonTest, AFingerNearTheEdgeOfAShrunkButtonStillClicksIt) {
  button->pressedScale = 0.9f;
  const Vector2 nearEdge = Centre({147, 0});  // the button spans -150..150; shrunk, -135..135
  // At 0.9 the edge moves in from 150 to 135, so the release at 147 falls outside the shrunken
  // shape and still has to count as over the button.
  Down(nearEdge);
  Frames(10);
  ASSERT_NEAR(button->transform()->localScale().x, 0.9f, 1e-4f);
  Up(nearEdge);
  EXPECT_THAT(j.lines, ElementsAre("down", "up", "click"));
  Frames(20);
  // The hit area must be back to normal after the spring: a leftover factor of 1/0.9 would stretch
  // the edge from 150 to about 166.7, and the tap at 160 below would hit.
  EXPECT_FLOAT_EQ(image->hitScale(), 1.0f);
  j.Clear();
  Tap(Centre({160, 0}));  // past its edge at its own size: nothing
  EXPECT_THAT(j.lines, IsEmpty());
}
