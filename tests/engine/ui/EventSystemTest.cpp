/*
 * Checks which UI object a pointer hits and which press, release, click and drag events follow
 * from it. Tests lay panels on one or more canvases, attach PointerLog or DragLog components that
 * record lines such as Back:Down, then move a pointer or several touches and compare the exact
 * list. Because the order is compared too, the lists also fix how events interleave, for example a
 * release that comes before the first drag step. Positions are mostly given as offsets from the
 * screen's centre.
 */
#include <gmock/gmock.h>

#include "UiTest.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class UiEventSystemTest : public UiTest {
 protected:
  // Two overlapping panels under one canvas: Back spans x -200..200, Front
  // (a later sibling, so on top) spans x 0..400.
  void Overlap() {
    // Each call builds a new canvas and overwrites the three pointers, so a test that calls this
    // in a loop has to destroy the previous canvas first, or its panels would stay in the world.
    canvas = MakeCanvas();
    back = Element("Back", canvas->transform(), {0, 0}, {400, 200});
    front = Element("Front", canvas->transform(), {200, 0}, {400, 200});
    back->gameObject()->AddComponent<PointerLog>(&j);
    front->gameObject()->AddComponent<PointerLog>(&j);
  }
  // These stay null until Overlap or the test itself sets them; back and front are set by Overlap
  // alone.
  Canvas* canvas = nullptr;
  RectTransform* back = nullptr;
  RectTransform* front = nullptr;
};

// Back records nothing for the first tap: the panel on top takes the pointer and does not pass it
// on. The last tap, at y 300, is beyond the panels' half height of 100 and adds no line.
TEST_F(UiEventSystemTest, TheTopmostOfOverlappingPanelsTakesTheTap) {
  Overlap();
  Tap(Centre({100, 0}));  // inside both
  Tap(Centre({-100, 0}));  // only Back
  Tap(Centre({300, 0}));  // only Front
  Tap(Centre({0, 300}));  // nothing
  EXPECT_THAT(j.lines, ElementsAre("Front:Down", "Front:Up", "Front:Click", "Back:Down", "Back:Up", "Back:Click",
                                   "Front:Down", "Front:Up", "Front:Click"));
}

TEST_F(UiEventSystemTest, TargetsThatAreHiddenOffOrNotRaycastLetThePointerThrough) {
  struct Case {
    const char* what;
    std::function<void(RectTransform*)> change;
  };
  const Case cases[] = {
      {"raycastTarget off", [](RectTransform* f) { f->gameObject()->GetComponent<Image>()->raycastTarget = false; }},
      {"image switched off", [](RectTransform* f) { f->gameObject()->GetComponent<Image>()->enabled(false); }},
      {"object inactive", [](RectTransform* f) { f->gameObject()->SetActive(false); }},
  };
  // Each case changes Front in one way and taps where both panels lie, so Back is reached only if
  // Front is skipped. In the first two cases Front's PointerLog is still switched on, which shows
  // that a handler alone does not make an object a target.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Overlap();
    c.change(front);
    j.Clear();
    Tap(Centre({100, 0}));
    EXPECT_THAT(j.lines, ElementsAre("Back:Down", "Back:Up", "Back:Click"));
    // The old panels have to be gone before the next case builds its own at the same place.
    Destroy(canvas->gameObject());
    Frames(1);
  }
}

TEST_F(UiEventSystemTest, CanvasSortOrderBeatsCreationOrderAndEqualOrdersStackByCreation) {
  // High is made first, so it would lose to Low if creation order alone decided.
  Canvas* high = MakeCanvas("High", 5);
  Canvas* low = MakeCanvas("Low", 0);
  Element("OnHigh", high->transform(), {0, 0}, {100, 100})->gameObject()->AddComponent<PointerLog>(&j);
  Element("OnLow", low->transform(), {0, 0}, {100, 100})->gameObject()->AddComponent<PointerLog>(&j);
  Tap(Centre());
  EXPECT_THAT(j.lines, ElementsAre("OnHigh:Down", "OnHigh:Up", "OnHigh:Click"));

  j.Clear();
  high->sortOrder = 0;  // same order now: the later canvas (Low) is on top
  Tap(Centre());
  EXPECT_THAT(j.lines, ElementsAre("OnLow:Down", "OnLow:Up", "OnLow:Click"));

  j.Clear();
  // Only the Canvas component goes off while its object stays active, and that is enough to take
  // its elements out of the hit test.
  low->enabled(false);
  Tap(Centre());
  EXPECT_THAT(j.lines, ElementsAre("OnHigh:Down", "OnHigh:Up", "OnHigh:Click"));
}

TEST_F(UiEventSystemTest, APressOnALabelReachesTheHandlerUpTheChainAndAChildOnTopWins) {
  canvas = MakeCanvas();
  RectTransform* button = Element("Button", canvas->transform(), {0, 0}, {300, 100});
  button->gameObject()->AddComponent<PointerLog>(&j);
  // The final false leaves the label without an Image, so the Text added next is what the pointer
  // can hit on it.
  RectTransform* label = Element("Label", button, {0, 0}, {200, 50}, false);
  label->gameObject()->AddComponent<Text>()->text("PLAY");
  Tap(Centre());
  EXPECT_THAT(j.lines, ElementsAre("Button:Down", "Button:Up", "Button:Click"));

  j.Clear();
  // With a handler of its own the label takes all three events and Button gets none: the climb
  // ends at the first object that handles them.
  label->gameObject()->AddComponent<PointerLog>(&j);
  Tap(Centre());
  EXPECT_THAT(j.lines, ElementsAre("Label:Down", "Label:Up", "Label:Click"));
}

TEST_F(UiEventSystemTest, ReleaseGoesToThePressedObjectButClicksOnlyOverIt) {
  Overlap();
  Down(Centre({-100, 0}));
  // The pointer is now over Front, which records nothing. The release still goes to Back, which
  // took the press, and the click is dropped.
  Move(Centre({300, 0}));
  Up(Centre({300, 0}));
  EXPECT_THAT(j.lines, ElementsAre("Back:Down", "Back:Up"));

  // Wandering off and coming back still clicks (no drag handler to steal it).
  j.Clear();
  Down(Centre({-100, 0}));
  Move(Centre({300, 0}));
  // This is not the point of the press, only the same object, and that is all a click asks for.
  Move(Centre({-150, 0}));
  Up(Centre({-150, 0}));
  EXPECT_THAT(j.lines, ElementsAre("Back:Down", "Back:Up", "Back:Click"));
}

TEST_F(UiEventSystemTest, DragsStartPastTheThresholdAndFollowThePressingObject) {
  canvas = MakeCanvas();
  RectTransform* knob = Element("Knob", canvas->transform(), {0, 0}, {100, 100});
  Element("Cover", canvas->transform(), {300, 0}, {200, 200});  // later, on top of where the finger goes
  auto* drag = knob->gameObject()->AddComponent<DragLog>(&j);

  Down(Centre());
  Move(Centre({9, 0}));  // under 10 reference units: no drag yet
  EXPECT_THAT(j.lines, IsEmpty());
  // Crossing the threshold sends BeginDrag and the first Drag from one move; the next move adds
  // the second Drag.
  Move(Centre({12, 0}));
  Move(Centre({300, 0}));  // over Cover: the drag stays with Knob
  Up(Centre({300, 0}));
  EXPECT_THAT(j.lines, ElementsAre("Knob:BeginDrag", "Knob:Drag", "Knob:Drag", "Knob:EndDrag"));
  // The last position is the release point on the screen, not a distance from the press.
  EXPECT_EQ(drag->last, Centre({300, 0}));
}

TEST_F(UiEventSystemTest, TheDragThresholdIsInReferenceUnits) {
  Screen::SetResolution(3840, 2160);  // two pixels per unit
  canvas = MakeCanvas();
  Element("Knob", canvas->transform(), {0, 0}, {100, 100})->gameObject()->AddComponent<DragLog>(&j);
  const Vector2 c(1920, 1080);
  Down(c);
  // A threshold counted in pixels would already start the drag here, since 18 is past 10; divided
  // by two pixels per unit it is 9.
  Move(c + Vector2(18, 0));  // 9 units
  EXPECT_THAT(j.lines, IsEmpty());
  Move(c + Vector2(22, 0));  // 11 units
  EXPECT_THAT(j.lines, ElementsAre("Knob:BeginDrag", "Knob:Drag"));
  Up(c + Vector2(22, 0));
}

TEST_F(UiEventSystemTest, ADragBegunOnAChildGoesToTheDragHandlerAboveAndCancelsTheClick) {
  canvas = MakeCanvas();
  RectTransform* view = Element("View", canvas->transform(), {0, 0}, {800, 400});
  view->gameObject()->AddComponent<DragLog>(&j);
  RectTransform* item = Element("Item", view, {0, 0}, {200, 100});
  item->gameObject()->AddComponent<PointerLog>(&j);

  Down(Centre());
  // Once View begins its drag, Item gets its Up at once, ahead of the first Drag, so it does not
  // stay pressed while the view moves. The real release then brings only EndDrag.
  Move(Centre({50, 0}));
  Up(Centre({50, 0}));
  EXPECT_THAT(j.lines, ElementsAre("Item:Down", "View:BeginDrag", "Item:Up", "View:Drag", "View:EndDrag"));

  j.Clear();
  // This second gesture also shows that the finished drag leaves nothing behind to block a later
  // click.
  Down(Centre());
  Move(Centre({5, 0}));  // a wobble under the threshold is still a tap
  Up(Centre({5, 0}));
  EXPECT_THAT(j.lines, ElementsAre("Item:Down", "Item:Up", "Item:Click"));
}

TEST_F(UiEventSystemTest, EachFingerIsFollowedOnItsOwn) {
  canvas = MakeCanvas();
  Element("Brake", canvas->transform(), {-600, 0}, {200, 200})->gameObject()->AddComponent<PointerLog>(&j);
  Element("Boost", canvas->transform(), {600, 0}, {200, 200})->gameObject()->AddComponent<PointerLog>(&j);
  // Brake covers x -700..-500 and Boost 500..700. Finger 2 lifts first, and Brake must stay held
  // until finger 1 ends.
  Input::SimulateTouch(1, Centre({-600, 0}), TouchPhase::Began);
  Input::SimulateTouch(2, Centre({600, 0}), TouchPhase::Began);
  Frames(1);
  Input::SimulateTouch(2, Centre({600, 0}), TouchPhase::Ended);
  Frames(1);
  Input::SimulateTouch(1, Centre({-600, 0}), TouchPhase::Ended);
  Frames(1);
  EXPECT_THAT(j.lines, ElementsAre("Brake:Down", "Boost:Down", "Boost:Up", "Boost:Click", "Brake:Up", "Brake:Click"));
}

TEST_F(UiEventSystemTest, AMaskHidesItsChildrenOutsideItsRectangleFromPointers) {
  canvas = MakeCanvas();
  // The viewport covers x -200..200 and has no Image, so at x 500 the only thing that could answer
  // is Outside, which the mask cuts away entirely.
  RectTransform* viewport = Element("Viewport", canvas->transform(), {0, 0}, {400, 400}, false);
  viewport->gameObject()->AddComponent<RectMask2D>();
  Element("Inside", viewport, {0, 0}, {100, 100})->gameObject()->AddComponent<PointerLog>(&j);
  Element("Outside", viewport, {500, 0}, {100, 100})->gameObject()->AddComponent<PointerLog>(&j);
  Tap(Centre({500, 0}));
  EXPECT_THAT(j.lines, IsEmpty());
  Tap(Centre());
  EXPECT_THAT(j.lines, ElementsAre("Inside:Down", "Inside:Up", "Inside:Click"));
}

TEST_F(UiEventSystemTest, SwitchedOffHandlersGetNothingWhileOthersOnTheObjectStillDo) {
  canvas = MakeCanvas();
  RectTransform* pad = Element("Pad", canvas->transform(), {0, 0}, {200, 200});
  auto* off = pad->gameObject()->AddComponent<PointerLog>(&j);
  auto* on = pad->gameObject()->AddComponent<DragLog>(&j);
  // No enabled handler records the press, yet the drag still begins, so it does not depend on one.
  off->enabled(false);
  (void)on;
  Down(Centre());
  Move(Centre({40, 0}));
  Up(Centre({40, 0}));
  EXPECT_THAT(j.lines, ElementsAre("Pad:BeginDrag", "Pad:Drag", "Pad:EndDrag"));
}

TEST_F(UiEventSystemTest, AFingerDeactivatingItsTargetEndsWithoutEventsToIt) {
  Overlap();
  Down(Centre({300, 0}));
  // Only Front lies at x 300, so after this nothing is under the finger, and the object that took
  // the press must hear neither Up nor Click.
  front->gameObject()->SetActive(false);
  Up(Centre({300, 0}));
  EXPECT_THAT(j.lines, ElementsAre("Front:Down"));
}

TEST_F(UiEventSystemTest, RaycastAllListsTargetsTopmostFirst) {
  Overlap();
  EventSystem& events = World::Current().Subsystem<EventSystem>();
  // No frame has run since the panels were made, so their layout is brought up to date by hand
  // before the direct query.
  Canvas::ForceUpdateCanvases();
  const std::vector<GameObject*> hits = events.RaycastAll(Centre({100, 0}));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0], front->gameObject());
  EXPECT_EQ(hits[1], back->gameObject());
  // A miss gives null, which a caller has to expect: y 400 is well above the panels' top edge at
  // 100.
  EXPECT_EQ(events.Raycast(Centre({0, 400})), nullptr);
}

TEST_F(UiEventSystemTest, TheMouseWorksTheUiAsOneMoreFinger) {
  Overlap();
  Input::SetMousePosition(Centre({-100, 0}));
  Input::SetMouseButton(0, true);
  // Press and release both happen before a frame runs. Reading the button's state once a frame
  // would miss them, but the whole tap has to arrive.
  Input::SetMouseButton(0, false);
  Frames(2);
  EXPECT_THAT(j.lines, ElementsAre("Back:Down", "Back:Up", "Back:Click"));
}

}  // namespace
