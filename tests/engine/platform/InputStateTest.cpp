/*
 * Checks how queued input turns into the state a game reads each frame. Setters such as SetKey and
 * SimulateTouch put changes in a queue, Frames lets the world take them over, and the getters then
 * answer for that frame. Many tests therefore follow a strict rhythm of set, advance, read, and a
 * missing or extra frame shifts what is seen. Changes that would hide one another are spread over
 * several frames, while moves within one frame are merged.
 */
#include <gmock/gmock.h>

#include "TestWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputState.h"

using namespace engine;

namespace {

class InputTest : public WorldTest {};

TEST_F(InputTest, KeysShowDownHeldAndUpOnTheRightFrames) {
  Input::SetKey(KeyCode::Space, true);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));  // takes effect at the next frame
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::anyKeyDown());
  Frames(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  Input::SetKey(KeyCode::Space, true);  // a repeat changes nothing
  // Queued right behind the repeat, yet seen on the very next frame: a repeat uses up no frame of
  // its own.
  Input::SetKey(KeyCode::Space, false);
  Frames(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  Frames(1);
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::anyKey());
}

// Three changes queued at once come out one per frame, so even a tap shorter than a frame is seen.
// The fourth frame has nothing left to apply and shows the key merely held.
TEST_F(InputTest, APressAndReleaseBetweenTwoFramesAreSeenOneFrameEach) {
  Input::SetKey(KeyCode::Escape, true);
  Input::SetKey(KeyCode::Escape, false);
  Input::SetKey(KeyCode::Escape, true);
  std::vector<std::string> seen;
  for (int f = 0; f < 4; ++f) {
    Frames(1);
    seen.push_back(std::string(Input::GetKeyDown(KeyCode::Escape) ? "down" : "") +
                   (Input::GetKeyUp(KeyCode::Escape) ? "up" : "") + (Input::GetKey(KeyCode::Escape) ? "+held" : ""));
  }
  EXPECT_THAT(seen, testing::ElementsAre("down+held", "up", "down+held", "+held"));
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesAndMovesInOneFrameMerge) {
  Input::SimulateTouch(3, {100, 100}, TouchPhase::Began);
  Input::SimulateTouch(3, {110, 100}, TouchPhase::Moved);  // waits: a touch begins on a frame of its own
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
  Input::SimulateTouch(3, {120, 105}, TouchPhase::Moved);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 105));
  // Measured from the last position shown, 100,100, and not from the waiting move to 110,100.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 5));  // both moves, summed
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
  // The end brings a position too, so its 5 pixels still count as movement.
  Input::SimulateTouch(3, {125, 105}, TouchPhase::Ended);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));
  // An ended touch stays listed for one frame, so that its end can be read, and is gone on the
  // next.
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  // An index past the end returns a Canceled touch and logs a message, so a caller that skips
  // touchCount gets no live touch.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Debug::AnyCapturedMatches("GetTouch\\(0\\): there are 0 touches"));
}

TEST_F(InputTest, HeldBackChangesArriveOnTheirFrame) {
  Input::SimulateTouch(1, {0, 0}, TouchPhase::Began);
  // The last argument holds the change back by that many frames: 2 makes it appear on the third
  // frame, and 3 on the fourth. Until then the touch stays at 0.
  Input::SimulateTouch(1, {30, 0}, TouchPhase::Moved, 2);
  Input::SimulateTouch(1, {40, 0}, TouchPhase::Ended, 3);
  std::vector<float> xs;
  for (int f = 0; f < 4; ++f) {
    Frames(1);
    xs.push_back(Input::GetTouch(0).position.x);
  }
  EXPECT_THAT(xs, testing::ElementsAre(0, 0, 30, 40));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, TheMouseIsOneMoreTouchAndTheFirstFingerDrivesTheMouse) {
  Input::SetMousePosition({50, 60});
  Input::SetMouseButton(0, true);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, InputState::kMouseFingerId);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Input::SetMousePosition({80, 60});
  Input::SetMouseButton(0, false);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(80, 60));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);  // 30 pixels, scaled by 0.1
  // Lets the ended mouse touch leave the list before a finger takes the pointer over.
  Frames(1);

  Input::SimulateTouch(0, {500, 500}, TouchPhase::Began);
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(500, 500));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // taking over the pointer is no movement
  Input::SimulateTouch(0, {480, 500}, TouchPhase::Moved);
  Frames(1);
  // 20 pixels to the left, scaled by 0.1. The raw axis has the same scale as the eased one.
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), -2.0f);
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::SimulateTouch(0, {480, 500}, TouchPhase::Ended);
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, KeyboardAxesEaseAndSnapBackWhileRawAxesJump) {
  Input::SetKey(KeyCode::RightArrow, true);
  Frames(10);  // 1/6 s at 3 units per second
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  // Another 20 frames would add 1.0 to the 0.5, but the axis stops at 1.
  Frames(20);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f, 1e-4f);
  Input::SetKey(KeyCode::RightArrow, false);
  Input::SetKey(KeyCode::A, true);  // reversing jumps through 0
  Frames(1);
  // One frame at 3 units per second is 0.05. Easing down from 1 would have given 0.95, so the old
  // value was dropped first.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4f);
  Input::SetKey(KeyCode::A, false);
  Frames(60);
  // Exactly 0, not close to it: the axis must come to rest there and not swing around it.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);

  Input::SetKey(KeyCode::W, true);
  Input::SetKey(KeyCode::S, true);  // both: they cancel
  Frames(5);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, TheStickCountsPastItsDeadZoneAndTheLargerInputWins) {
  Input::SetGamepadAxis(GamepadAxis::LeftX, 0.1f);
  Frames(1);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  // What lies past the dead zone is stretched over the full range, so -0.595 reads as -0.5, while
  // 0.1 above counted as nothing.
  Input::SetGamepadAxis(GamepadAxis::LeftX, -0.595f);
  Frames(1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 1e-4f);
  Input::SetKey(KeyCode::D, true);
  Frames(30);
  // The key's 1 is larger than the stick's 0.5 and replaces it. Adding the two would give 0.5.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f, 1e-4f);
  Input::SetGamepadButton(GamepadButton::South, true);
  Frames(1);
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::South));
  Input::SetGamepadAxis(GamepadAxis::RightTrigger, 7);  // out of range: clamped
  Frames(1);
  EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 1.0f);
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
  Input::SetKey(KeyCode::LeftShift, true);
  Input::SimulateTouch(4, {10, 10}, TouchPhase::Began);
  Input::SetGamepadAxis(GamepadAxis::LeftY, 1);
  Frames(1);
  Input::SetKey(KeyCode::B, true);  // queued before the focus loss: dropped
  Input::ReleaseAll();
  Frames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
  EXPECT_FALSE(Input::GetKey(KeyCode::B));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 0.0f);
  // A second frame shows that the canceled touch is gone and that the dropped key press does not
  // turn up late.
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetKey(KeyCode::B));
}

TEST_F(InputTest, AccelerationIsFedAndNonsenseIsRefused) {
  EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
  Input::SetAcceleration({0.3f, -0.2f, -0.9f});
  // Refused as a whole, so the good value set just before, in the same frame, survives.
  Input::SetAcceleration({NAN, 0, 0});
  Frames(1);
  EXPECT_EQ(Input::acceleration(), Vector3(0.3f, -0.2f, -0.9f));
  EXPECT_TRUE(Debug::AnyCapturedMatches("acceleration is not a number"));
}

TEST_F(InputTest, ReadingCreatesNoStateAndUnknownAxesAreReportedOnce) {
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_EQ(Input::touchCount(), 0);
  // Reading must answer with defaults and leave the world as it was; the state is created by the
  // first setter, below.
  EXPECT_EQ(world.GetSubsystem<InputState>(), nullptr);
  Input::SetKey(KeyCode::A, true);
  Frames(1);
  // Asked twice on purpose: an unknown axis reads 0 each time but is logged once, so polling it
  // per frame does not flood the log.
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
  int lines = 0;
  for (const std::string& line : Debug::Captured()) lines += line.find("no axis named \"Jump\"") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST(KeyCodeNames, ParseTheUsualNamesAndShortForms) {
  struct Case {
    const char* name;
    std::optional<KeyCode> key;
  };
  // Upper and lower case are treated alike, and short forms such as "shift" mean the left key.
  // Near misses such as "Spacebar" or "F13" give no key instead of a guess.
  const Case cases[] = {
      {"Space", KeyCode::Space},         {"space", KeyCode::Space},     {"LeftShift", KeyCode::LeftShift},
      {"shift", KeyCode::LeftShift},     {"Esc", KeyCode::Escape},      {"enter", KeyCode::Return},
      {"up", KeyCode::UpArrow},          {"RightArrow", KeyCode::RightArrow}, {"w", KeyCode::W},
      {"3", KeyCode::Alpha3},            {"Alpha0", KeyCode::Alpha0},  {"F12", KeyCode::F12},
      {"f1", KeyCode::F1},               {"F13", std::nullopt},        {"", std::nullopt},
      {"None", std::nullopt},            {"Spacebar", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseKeyCode(c.name), c.key);
  }
  EXPECT_STREQ(KeyCodeName(KeyCode::LeftArrow), "LeftArrow");
  // Round trip from key to name and back, starting at 1, so value 0 is left out. A key without a
  // name of its own, or one sharing a name, would fail here.
  for (int i = 1; i < kKeyCodeCount; ++i) EXPECT_EQ(ParseKeyCode(KeyCodeName(static_cast<KeyCode>(i))), static_cast<KeyCode>(i));
}

}  // namespace
