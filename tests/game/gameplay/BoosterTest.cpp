/*
 * Follows the boost from press to release: engine values, flames, blur and the gauge that drains
 * meanwhile. Pressing raises the car's top speed and torque, each second of game time takes a
 * fifth of the gauge, and release or an empty gauge restores the selected vehicle's values. The
 * tests start the boost by direct call, pointer event, keyboard and the input of an external
 * driver, and expect the same state from each. SetUp starts a fresh run for every test, so the
 * gauge begins full.
 */
#include <gmock/gmock.h>

#include "LevelRunWorld.h"
#include "engine/platform/Input.h"

using namespace engine;
using namespace game;
using runtest::LevelRunTest;

namespace {

class BoosterTest : public LevelRunTest {
 protected:
  void SetUp() override {
    Managers();
    Play(levels->easyLevels[0]);
    Wait(0.6);
  }
  Button* button() const { return booster->GetComponent<Button>(); }
  PedalControl* pedal() const { return booster->GetComponent<PedalControl>(); }
  // The boost state is read from the flag that marks the gauge as draining.
  bool Boosting() const { return booster->isFillAmount; }
};

TEST_F(BoosterTest, SetUpFindsThePlayerAndHidesTheFlamesAndTheBlur) {
  EXPECT_EQ(booster->playerCar.Get(), car());
  ASSERT_TRUE(booster->boostParticle);
  EXPECT_EQ(booster->boostParticle->name(), "BoostParticle");
  EXPECT_FALSE(booster->boostParticle->activeSelf());
  EXPECT_FALSE(blur->enabled());
  EXPECT_EQ(Booster::instance(), booster);
}

TEST_F(BoosterTest, HoldingTheBoostGivesBoostPowerFlamesAndBlur) {
  booster->BoostPressed();
  EXPECT_EQ(carController()->maxSpeed, 250);
  EXPECT_EQ(carController()->engineTorque, 20000);
  EXPECT_TRUE(booster->boostParticle->activeSelf());
  EXPECT_TRUE(Boosting());
  EXPECT_TRUE(blur->enabled());
  Wait(1);
  // One second of a five-second gauge is 0.2, which leaves 0.8.
  EXPECT_NEAR(gauge->fillAmount(), 0.8f, 1e-3f);
}

TEST_F(BoosterTest, ReleasingAlwaysAppliesTheSelectedVehiclesEngineValues) {
  // This guards the test itself: if the car already had 140 here, the check after the release
  // would prove nothing.
  ASSERT_NE(carController()->maxSpeed, 140);  // the template's own until the first release
  booster->BoostPressed();
  Wait(0.5);
  booster->BoostReleased();
  EXPECT_FALSE(Boosting());
  EXPECT_EQ(carController()->maxSpeed, 140);
  EXPECT_EQ(carController()->engineTorque, 3500);
  EXPECT_FALSE(booster->boostParticle->activeSelf());
  EXPECT_FALSE(blur->enabled());
  const float left = gauge->fillAmount();
  Wait(1);
  EXPECT_EQ(gauge->fillAmount(), left);  // no drain once let go, and no refill
}

TEST_F(BoosterTest, AFullGaugeLastsFiveSecondsThenTheBoostEndsAndTheButtonGoesOff) {
  PointerEventData finger;
  // The pedal is held by its own pointer event, so that the check further down can show it being
  // let go when the gauge runs out.
  pedal()->OnPointerDown(finger);
  ASSERT_TRUE(pedal()->pressed());
  booster->BoostPressed();
  Wait(4.9);
  EXPECT_TRUE(Boosting());
  EXPECT_TRUE(button()->enabled());
  EXPECT_EQ(carController()->maxSpeed, 250);
  // 4.9 s and 0.14 s make 5.04 s, just past the end of the gauge. The narrow gap pins the end from
  // both sides.
  Wait(0.14);
  EXPECT_FALSE(Boosting());
  EXPECT_EQ(gauge->fillAmount(), 0);
  EXPECT_FALSE(button()->enabled());
  EXPECT_EQ(carController()->maxSpeed, 140);
  EXPECT_FALSE(booster->boostParticle->activeSelf());
  EXPECT_FALSE(pedal()->pressed());  // as if the finger had lifted
  // And it looks spent, not as if it were waiting for a finger.
  EXPECT_EQ(button()->targetGraphic->tint(), button()->colors.disabledColor);
  // Pressing an empty gauge ends again on the next frame.
  booster->BoostPressed();
  // The press itself does not look at the gauge, so boost values apply for a moment; the next
  // frame finds it empty and ends the boost.
  EXPECT_EQ(carController()->maxSpeed, 250);
  Frames(1);
  EXPECT_FALSE(Boosting());
  EXPECT_EQ(carController()->maxSpeed, 140);
  EXPECT_FALSE(button()->enabled());
}

TEST_F(BoosterTest, TheGaugeHoldsStillWhileTheWorldDoes) {
  booster->BoostPressed();
  Wait(1);
  const float before = gauge->fillAmount();
  Time::timeScale(0);
  // Three seconds would cost 0.6 of the gauge if the drain followed real time.
  Wait(3);
  EXPECT_EQ(gauge->fillAmount(), before);
  EXPECT_TRUE(Boosting());
  Time::timeScale(1);
  Wait(1);
  EXPECT_NEAR(gauge->fillAmount(), before - 0.2f, 1e-3f);
}

TEST_F(BoosterTest, ABoostDuringAStuntLeavesTheBlurOff) {
  // The stunt view is set before the press, since that is when the blur would be switched on.
  vehicleController()->isInStuntView = true;
  booster->BoostPressed();
  EXPECT_FALSE(blur->enabled());
  EXPECT_TRUE(Boosting());
}

TEST_F(BoosterTest, TheGaugeSwitchesTheButtonBackOnWhileItHoldsNitro) {
  // The gauge is still full, so one frame is enough to undo the disabling.
  button()->enabled(false);
  Frames(1);
  EXPECT_TRUE(button()->enabled());
}

TEST_F(BoosterTest, TheKeyboardAndWhoeverDrivesTheCarHoldTheBoostToo) {
  Input::SetKey(KeyCode::LeftShift, true);
  Frames(1);
  EXPECT_TRUE(Boosting());
  Input::SetKey(KeyCode::LeftShift, false);
  Frames(1);
  EXPECT_FALSE(Boosting());
  EXPECT_EQ(carController()->maxSpeed, 140);

  // From here on the car is driven from outside, and its input.boost takes the place of the key,
  // both for starting and for ending the boost.
  carController()->externalController = true;
  carController()->input.boost = true;
  Frames(1);
  EXPECT_TRUE(Boosting());
  carController()->input.boost = false;
  Frames(1);
  EXPECT_FALSE(Boosting());
}

TEST_F(BoosterTest, TheFingerOnTheButtonHoldsTheBoost) {
  PointerEventData press;
  booster->OnPointerDown(press);
  EXPECT_TRUE(Boosting());
  booster->OnPointerUp(press);
  EXPECT_FALSE(Boosting());
  EXPECT_EQ(carController()->maxSpeed, 140);
}

}  // namespace
