/*
 * Checks the on-screen driving controls by touching a HUD and reading back what they produce. The
 * fixture puts one of each control on a canvas and hands them to a MobileControls; a test then
 * picks a mode in the shared VehicleSettings, feeds touches or accelerometer values, runs frames
 * and looks at the DriveInput from Read(). Pedals and buttons get frames to build up or fade,
 * while wheel and stick are checked right after a move. The last test goes one level up, through
 * PlayerDriveInput, where keys and gamepad join the screen.
 */
#include <cmath>

#include "engine/ui/UiTest.h"
#include "engine/vehicle/Joystick.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/PedalControl.h"
#include "engine/vehicle/PlayerDriveInput.h"
#include "engine/vehicle/SteeringWheel.h"
#include "engine/vehicle/VehicleSettings.h"

using namespace engine;

namespace {

// A driving HUD: every kind of control, laid out so no two overlap.
class VehicleMobileControlsTest : public UiTest {
 protected:
  void SetUp() override {
    Canvas* canvas = MakeCanvas("HUD");
    controls = canvas->gameObject()->AddComponent<MobileControls>();
    auto pedal = [&](const char* name, Vector2 at) {
      return Ref<PedalControl>(Element(name, canvas->transform(), at, {160, 160})->gameObject()->AddComponent<PedalControl>());
    };
    controls->gasPedal = pedal("Gas", kGas);
    controls->brakePedal = pedal("Brake", kBrake);
    controls->leftButton = pedal("Left", kLeft);
    controls->rightButton = pedal("Right", kRight);
    controls->boostPedal = pedal("Boost", kBoost);
    controls->steeringWheel =
        Ref<SteeringWheel>(Element("Wheel", canvas->transform(), kWheel, {300, 300})->gameObject()->AddComponent<SteeringWheel>());
    RectTransform* base = Element("Stick", canvas->transform(), kStick, {260, 260});
    auto* stick = base->gameObject()->AddComponent<Joystick>();
    stick->knob = Ref<Transform>(Element("Knob", base, {0, 0}, {80, 80}, false));
    controls->joystick = Ref<Joystick>(stick);
    // One frame with everything assigned, so the controls have run before a test touches them.
    Frames(1);
  }

  // The setting alone changes nothing on screen; the frame after it lets the controls show or hide
  // themselves, so tests switch modes through here.
  void Mode(MobileControllerMode mode) {
    VehicleSettings::Get().mobileController = mode;
    Frames(1);
  }

  // Spacing must stay larger than the element sizes, or one touch could land on two controls: Left
  // and Right are 230 apart and 160 wide, which leaves a gap of 70.
  static constexpr Vector2 kGas{700, -350};
  static constexpr Vector2 kBrake{450, -350};
  static constexpr Vector2 kLeft{-750, -350};
  static constexpr Vector2 kRight{-520, -350};
  static constexpr Vector2 kBoost{700, -100};
  static constexpr Vector2 kWheel{0, 150};
  static constexpr Vector2 kStick{-600, 150};
  MobileControls* controls = nullptr;
};

TEST_F(VehicleMobileControlsTest, EachModeShowsOnlyItsOwnControls) {
  struct Case {
    MobileControllerMode mode;
    bool buttons, wheel, stick, pedals;
  };
  // Joystick is the one mode without pedals, since the stick's up and down take over gas and
  // brake. Tilt shows pedals alone, as steering comes from the device.
  const Case cases[] = {{MobileControllerMode::TouchScreen, true, false, false, true},
                        {MobileControllerMode::SteeringWheel, false, true, false, true},
                        {MobileControllerMode::Tilt, false, false, false, true},
                        {MobileControllerMode::Joystick, false, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Mode(c.mode);
    EXPECT_EQ(controls->leftButton->gameObject()->activeSelf(), c.buttons);
    EXPECT_EQ(controls->rightButton->gameObject()->activeSelf(), c.buttons);
    EXPECT_EQ(controls->steeringWheel->gameObject()->activeSelf(), c.wheel);
    EXPECT_EQ(controls->joystick->gameObject()->activeSelf(), c.stick);
    EXPECT_EQ(controls->gasPedal->gameObject()->activeSelf(), c.pedals);
    EXPECT_EQ(controls->brakePedal->gameObject()->activeSelf(), c.pedals);
    // Boost has no column in the table because it stays visible in all four modes.
    EXPECT_TRUE(controls->boostPedal->gameObject()->activeSelf());
  }
  // Keyboard and pad only: no on-screen driving controls, nothing read.
  VehicleSettings::Get().controllerType = ControllerType::Keyboard;
  Frames(1);
  EXPECT_FALSE(controls->gasPedal->gameObject()->activeSelf());
  // The loop ended in Joystick mode, so the stick was showing until the controller type changed.
  EXPECT_FALSE(controls->joystick->gameObject()->activeSelf());
  EXPECT_EQ(controls->Read().throttle, 0.0f);
  // Hiding the controls does not retire the MobileControls itself.
  EXPECT_EQ(MobileControls::Active(), controls);
}

TEST_F(VehicleMobileControlsTest, APedalIsPressedByAFingerAndCanBeCleared) {
  PedalControl* gas = controls->gasPedal.Get();
  Down(Centre(kGas));
  EXPECT_TRUE(gas->pressed());
  Frames(20);
  // Exact equality holds because the input builds up over frames and stops at 1.
  EXPECT_EQ(gas->input(), 1.0f);
  EXPECT_EQ(controls->Read().throttle, 1.0f);

  // Unlike a lifted finger, Clear drops the input to zero at once and forgets the press although
  // the finger is still down.
  gas->Clear();  // as the boost's end does to its pedal
  EXPECT_FALSE(gas->pressed());
  EXPECT_EQ(gas->input(), 0.0f);
  Up(Centre(kGas));  // the finger lifting later changes nothing
  Frames(5);
  EXPECT_FALSE(gas->pressed());
  EXPECT_EQ(gas->input(), 0.0f);

  Down(Centre(kGas));
  Frames(4);
  Up(Centre(kGas));
  EXPECT_FALSE(gas->pressed());
  EXPECT_GT(gas->input(), 0.0f);  // lets go gradually
  Frames(20);
  EXPECT_EQ(gas->input(), 0.0f);
}

TEST_F(VehicleMobileControlsTest, TouchButtonsSteerWhilePedalsDrive) {
  Mode(MobileControllerMode::TouchScreen);
  // Each finger has its own id, so three controls are held at once; steering, braking and boost
  // must not disturb each other.
  Input::SimulateTouch(1, Centre(kRight), TouchPhase::Began);
  Input::SimulateTouch(2, Centre(kBrake), TouchPhase::Began);
  Input::SimulateTouch(3, Centre(kBoost), TouchPhase::Began);
  Frames(30);
  DriveInput in = controls->Read();
  EXPECT_EQ(in.steer, 1.0f);
  EXPECT_EQ(in.brake, 1.0f);
  EXPECT_EQ(in.throttle, 0.0f);
  EXPECT_TRUE(in.boost);
  // Fingers 2 and 3 stay down while steering passes from finger 1 to finger 4. The 30 frames give
  // the right button time to fade and the left one time to fill.
  Input::SimulateTouch(1, Centre(kRight), TouchPhase::Ended);
  Input::SimulateTouch(4, Centre(kLeft), TouchPhase::Began);
  Frames(30);
  EXPECT_EQ(controls->Read().steer, -1.0f);
}

TEST_F(VehicleMobileControlsTest, SteeringWheelFollowsTheFingerRoundAndSpringsBack) {
  Mode(MobileControllerMode::SteeringWheel);
  SteeringWheel* wheel = controls->steeringWheel.Get();
  // From the top of the wheel a quarter turn clockwise, to its right side.
  const float r = 120;
  Down(Centre(kWheel + Vector2(0, r)));
  // Starts at 90 degrees, the top, and ends at 0, the right side, in steps of 10. Falling angles
  // run clockwise, which the wheel counts as positive.
  for (int deg = 80; deg >= 0; deg -= 10) {
    const float a = static_cast<float>(deg) * 3.14159265f / 180.0f;
    Move(Centre(kWheel + Vector2(std::cos(a), std::sin(a)) * r));
  }
  EXPECT_NEAR(wheel->angle(), 90.0f, 1.0f);
  EXPECT_NEAR(controls->Read().steer, 90.0f / wheel->maximumAngle, 0.01f);
  // Rotation about z is positive anticlockwise, so 90 degrees clockwise reads as 360 - 90 = 270.
  EXPECT_NEAR(wheel->transform()->localEulerAngles().z, 270.0f, 1.0f);  // turned clockwise on screen

  // Round and round, it stops at full lock.
  for (int turn = 0; turn < 3; ++turn) {
    // Steps of at most 20 degrees keep the direction between two points unambiguous, also from
    // -350 to the next turn's -10. The three turns add over 1000 degrees, far beyond the lock.
    for (int deg = -10; deg >= -350; deg -= 20) {
      const float a = static_cast<float>(deg) * 3.14159265f / 180.0f;
      Move(Centre(kWheel + Vector2(std::cos(a), std::sin(a)) * r));
    }
  }
  EXPECT_EQ(wheel->angle(), wheel->maximumAngle);
  EXPECT_EQ(controls->Read().steer, 1.0f);

  Up(Centre(kWheel + Vector2(r, 0)));
  Frames(20);
  // At 350 degrees a second the 200 degrees take about 0.57 s, so the first 20 frames must leave
  // some angle and the next 20 must use it up.
  EXPECT_GT(wheel->angle(), 0.0f);  // on its way back
  Frames(20);  // 200 degrees at 350 a second
  EXPECT_EQ(wheel->angle(), 0.0f);
  EXPECT_EQ(controls->Read().steer, 0.0f);
}

TEST_F(VehicleMobileControlsTest, TiltSteersFromThePoseCalibratedAtTheStart) {
  Input::SetAcceleration({0.2f, 0, -0.98f});  // held a little tilted when the run starts
  Frames(1);
  // The device is still held at 0.2 when the mode changes on the next line, so neutral is 0.2
  // whichever of the two moments sets it.
  controls->CalibrateTilt();
  Mode(MobileControllerMode::Tilt);
  VehicleSettings& s = VehicleSettings::Get();
  s.tiltSensitivity = 2.5f;
  s.tiltDeadZone = 0.04f;
  struct Case {
    float x;
    float steer;
  };
  // Steer is the offset from neutral, less the dead zone, times the sensitivity, limited to 1
  // either way. For 0.34: (0.14 - 0.04) * 2.5 = 0.25; for 0: -(0.2 - 0.04) * 2.5 = -0.4; 0.23 is
  // only 0.03 off and gives 0.
  for (const Case& c : {Case{0.2f, 0}, Case{0.23f, 0}, Case{0.34f, 0.25f}, Case{0.0f, -0.4f}, Case{0.9f, 1.0f},
                        Case{-0.6f, -1.0f}}) {
    SCOPED_TRACE(c.x);
    Input::SetAcceleration({c.x, 0, -0.98f});
    Frames(1);
    EXPECT_NEAR(controls->Read().steer, c.steer, 1e-3f);
  }
}

TEST_F(VehicleMobileControlsTest, ChoosingTiltMidRunTakesThePoseThenAsNeutral) {
  Mode(MobileControllerMode::TouchScreen);
  Input::SetAcceleration({-0.3f, 0, -0.95f});
  Frames(1);
  // No CalibrateTilt call here: entering the mode takes the pose by itself, so a device already
  // leaning does not jerk the car.
  Mode(MobileControllerMode::Tilt);
  EXPECT_NEAR(controls->tiltNeutral().x, -0.3f, 1e-6f);
  EXPECT_EQ(controls->Read().steer, 0.0f);
}

TEST_F(VehicleMobileControlsTest, JoystickSteersDrivesAndBrakes) {
  Mode(MobileControllerMode::Joystick);
  Joystick* stick = controls->joystick.Get();
  Down(Centre(kStick));
  Move(Centre(kStick + Vector2(60, 90)));
  Move(Centre(kStick + Vector2(300, 300)));  // beyond the rim: held at it
  EXPECT_NEAR(glm::length(stick->input()), 1.0f, 1e-3f);
  EXPECT_NEAR(glm::length(Vector2(stick->knob->localPosition())), stick->radius, 0.01f);
  DriveInput in = controls->Read();
  // The finger is on the diagonal, so a full-length input splits into 1/√2 on each axis.
  EXPECT_NEAR(in.steer, 0.7071f, 1e-3f);
  EXPECT_NEAR(in.throttle, 0.7071f, 1e-3f);
  EXPECT_EQ(in.brake, 0.0f);
  Move(Centre(kStick + Vector2(0, -55)));
  in = controls->Read();
  EXPECT_EQ(in.throttle, 0.0f);
  // 55 down counts as half the radius. The range beyond the dead zone is stretched to 0..1, so
  // braking starts from zero at its edge and still reaches 1 at the rim.
  EXPECT_NEAR(in.brake, (0.5f - stick->deadZone) / (1 - stick->deadZone), 1e-3f);
  Move(Centre(kStick + Vector2(5, 5)));  // inside the dead zone
  EXPECT_EQ(stick->input(), Vector2(0));
  // Released well away from the centre, yet stick and knob return to zero: the release position
  // does not count.
  Up(Centre(kStick + Vector2(100, 0)));
  EXPECT_EQ(stick->input(), Vector2(0));
  EXPECT_EQ(stick->knob->localPosition(), Vector3(0));
}

TEST_F(VehicleMobileControlsTest, ThePlayersInputTakesTheStrongestOfScreenKeysAndPad) {
  Mode(MobileControllerMode::TouchScreen);
  Input::SimulateTouch(1, Centre(kGas), TouchPhase::Began);
  Input::SetKey(KeyCode::LeftArrow, true);
  Input::SetGamepadAxis(GamepadAxis::LeftX, 0.5f);
  Input::SetGamepadButton(GamepadButton::West, true);
  Frames(30);
  DriveInput in = PlayerDriveInput::Read();
  EXPECT_EQ(in.throttle, 1.0f);  // the screen's gas
  // The larger magnitude wins and the sources are not added: -1 against 0.5 gives -1, where a sum
  // would give -0.5.
  EXPECT_EQ(in.steer, -1.0f);    // the key beats half a stick
  EXPECT_TRUE(in.boost);         // the pad's
  VehicleSettings::Get().controllerType = ControllerType::Keyboard;
  Frames(1);
  in = PlayerDriveInput::Read();
  // The finger is still on the gas; only the controller type has changed.
  EXPECT_EQ(in.throttle, 0.0f);  // the screen no longer counts
  EXPECT_EQ(in.steer, -1.0f);
}

}  // namespace
