/*
 * Checks that braking works by raising the body's drag and that release restores the value read at
 * set-up. A press also triggers the suspension animation, but just from a certain speed, while the
 * haptics play at any of the tested speeds.
 */
#include <gmock/gmock.h>

#include "LevelRunWorld.h"

using namespace engine;
using namespace game;
using runtest::LevelRunTest;

namespace {

class BrakeControllerTest : public LevelRunTest {
 protected:
  void SetUp() override {
    Managers();
    Play(levels->easyLevels[0]);
    Wait(0.6);
  }
  Animator* suspension() const { return GameObject::FindWithTag("CarBody")->GetComponent<Animator>(); }
};

TEST_F(BrakeControllerTest, SetUpTakesTheRunsVehicleItsDragAndTheBodysAnimator) {
  EXPECT_EQ(brake->vehicle.Get(), car());
  EXPECT_EQ(brake->originalDarg(), body()->drag());
  EXPECT_EQ(brake->carAnimator.Get(), suspension());
}

TEST_F(BrakeControllerTest, PressingRaisesTheDragAndKicksTheSuspensionOnlyAtSpeed) {
  // The speeds are in km/h and become m/s for Launch: 60 / 3.6 is about 16.7. The kick begins
  // somewhere between 14.9 and 15.5.
  const std::pair<float, bool> cases[] = {{0, false}, {14.9f, false}, {15.5f, true}, {60, true}};
  for (auto [kmh, kicked] : cases) {
    SCOPED_TRACE(kmh);
    // A trigger still set from an earlier case would read as a kick in this one.
    suspension()->ResetTrigger("Suspension");
    Launch(kmh / 3.6f);
    brake->BrakePressed();
    EXPECT_EQ(body()->drag(), 7);
    EXPECT_EQ(suspension()->GetBool("Suspension"), kicked);
    brake->BrakeReleased();
    EXPECT_EQ(body()->drag(), brake->originalDarg());
  }
  EXPECT_EQ(Count(HapticPattern::HeavyImpact), 4);
  EXPECT_EQ(Count(HapticPattern::SoftImpact), 4);
}

TEST_F(BrakeControllerTest, ReleasingAfterAHurdlePutsBackTheDragReadAtSetUp) {
  const float original = brake->originalDarg();
  Collision contact;
  // The hurdle raises the drag to 7 before the brake is pressed. A brake that saved the drag at
  // the press would put back 7 instead of the original.
  contact.gameObject = Zone("Hurdle", {0, 1, 60}, {6, 2, 1}, false);
  vehicleController()->OnCollisionEnter(contact);
  EXPECT_EQ(body()->drag(), 7);
  brake->BrakePressed();
  brake->BrakeReleased();
  EXPECT_EQ(body()->drag(), original);
}

TEST_F(BrakeControllerTest, TheBreakPowerIsTheDragWhileHeld) {
  brake->breakPower = 2.5f;
  brake->BrakePressed();
  EXPECT_EQ(body()->drag(), 2.5f);
}

}  // namespace
