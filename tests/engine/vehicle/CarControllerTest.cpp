/*
 * Checks how the car steers, drives, brakes, reverses and sounds, and how it copes with being
 * disabled, frozen, scaled or stripped of its body. Most tests put the car on a flat course, let
 * it settle on its springs, write its input fields and step the world by 0.02 s at a time. Launch
 * sets a speed directly where the run-up does not matter. Inputs stay as written until changed, so
 * a later phase of a test has to clear the throttle or brake of an earlier one. The last test
 * takes its input from the keyboard instead.
 */
#include <cmath>

#include "CarTestScene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Input.h"

using namespace engine;

namespace {

using CarControllerTest = CarTest;

// Heading in degrees: 0 along +Z and positive towards +X, so (1, 0, 0) gives 90. It jumps from 180
// to -180 when the car faces straight back.
float Yaw(const Vector3& forward) { return std::atan2(forward.x, forward.z) * 57.2957795f; }

TEST_F(CarControllerTest, SteeringTurnsRightAndNarrowsWithSpeed) {
  struct Case {
    float kmh;
    float lock;  // expected front-wheel angle at full steer
  };
  // 36 degrees standing, 10 from 140 km/h, straight between.
  for (const Case& c : {Case{0, 36}, Case{70, 23}, Case{160, 10}}) {
    SCOPED_TRACE(c.kmh);
    GameObject* course = FlatCourse(600, 200);
    CarController* car = Car();
    DriveFor(0.4f);
    Launch(car, c.kmh);
    car->input.steer = 1;
    DriveFor(0.3f);  // the steering eases in over 1/3.5 s
    // 70 km/h is halfway to 140, so the lock is halfway from 36 to 10, which is 23. 160 lies past
    // the end of the slope and stays at 10.
    EXPECT_NEAR(car->WheelSteerAngle(0), c.lock, 1.5f);
    EXPECT_NEAR(car->WheelSteerAngle(2), 0.0f, 1e-4f);  // the rear wheels do not steer
    // The next case builds its course and car in the same place, so this pair has to be gone
    // first.
    Destroy(car->gameObject());
    Destroy(course);
    Frames(1);
  }
  CarController* car = SettledCar();
  Launch(car, 30);
  car->input.steer = 1;
  car->input.throttle = 0.3f;
  DriveFor(1.0f);
  EXPECT_GT(Yaw(Forward(car)), 20.0f);  // heading round to +X, the right
  EXPECT_GT(Body(car)->position().x, 0.5f);
  car->input.steer = -1;
  DriveFor(2.0f);
  EXPECT_LT(Yaw(Forward(car)), 0.0f);
}

TEST_F(CarControllerTest, KilledEngineGivesNoDriveButStillBrakes) {
  CarController* car = SettledCar();
  car->KillEngine();
  EXPECT_FALSE(car->engineRunning());
  car->input.throttle = 1;
  DriveFor(1.0f);
  EXPECT_LT(car->speed(), 0.5f);

  car->StartEngine();
  DriveFor(1.0f);
  EXPECT_GT(car->speed(), 20.0f);
  // The engine is running at this point, so the toggle stops it.
  car->KillOrStartEngine();
  EXPECT_FALSE(car->engineRunning());
  car->input.throttle = 0;
  // The brake stays down after the car has stopped. With a running engine that would start it
  // reversing, but a dead engine has no drive to do so.
  car->input.brake = 1;
  DriveFor(2.0f);
  EXPECT_LT(car->speed(), 0.5f);
}

TEST_F(CarControllerTest, BrakingStopsTheCarAndHoldsIt) {
  CarController* car = SettledCar();
  Launch(car, 100);
  Steps(1);
  const float startZ = Body(car)->position().z;
  car->input.brake = 1;
  int steps = 0;
  // Stops at 1 km/h rather than 0, because a brake held at a standstill puts the car into reverse.
  // The cap of 300 steps ends the loop if the car never slows, and the check for 200 steps (4 s)
  // then fails.
  while (car->forwardSpeed() > 1 && steps < 300) {
    Steps(1);
    ++steps;
  }
  // About a g of braking: 100 km/h stops within 50 m and 4 s.
  EXPECT_LT(Body(car)->position().z - startZ, 50.0f);
  EXPECT_LT(steps, 200);
  car->input.brake = 0;
  DriveFor(1.0f);
  EXPECT_LT(car->speed(), 0.1f);
  EXPECT_GT(Up(car).y, 0.99f);
}

TEST_F(CarControllerTest, BrakeAtAStandstillReversesUpToItsLimit) {
  // The ground reaches back only to z = -100, so starting at 300 leaves 400 m for six seconds of
  // reversing.
  CarController* car = SettledCar({0, 0.05f, 300});
  car->input.brake = 1;
  DriveFor(6.0f);
  // Forward speed is negative in reverse, so these two lines keep it between 90 and 105 percent of
  // the limit.
  EXPECT_LT(car->forwardSpeed(), -0.9f * car->maxReverseSpeed);
  EXPECT_GT(car->forwardSpeed(), -1.05f * car->maxReverseSpeed);
  EXPECT_EQ(car->gear(), -1);
  // Throttle while rolling backwards brakes first.
  car->input.brake = 0;
  car->input.throttle = 1;
  DriveFor(0.3f);
  EXPECT_GT(car->forwardSpeed(), -0.9f * car->maxReverseSpeed);
}

TEST_F(CarControllerTest, WithoutControlOrWhenSwitchedOffItStandsOnItsWheels) {
  CarController* car = SettledCar();
  const float rideHeight = Body(car)->position().y;
  car->canControl = false;
  car->input.throttle = 1;
  DriveFor(1.0f);
  EXPECT_LT(car->speed(), 0.1f);

  car->canControl = true;
  DriveFor(1.0f);
  EXPECT_GT(car->speed(), 20.0f);
  // The throttle is still fully down, so the stop also shows that a disabled controller ignores
  // its input.
  car->enabled(false);  // turned off while rolling: it stops, on its springs
  DriveFor(3.0f);
  EXPECT_LT(car->speed(), 0.1f);
  // If the springs went dead with the controller, the chassis would sink below the height it had
  // at the start.
  EXPECT_NEAR(Body(car)->position().y, rideHeight, 0.02f);
  EXPECT_GT(Up(car).y, 0.99f);
}

TEST_F(CarControllerTest, WheelModelsFollowTheSimulatedWheels) {
  FlatCourse();
  CarController* car = Car();
  Transform* frontLeft = car->transform()->Find("Wheel FL");
  Transform* rearLeft = car->transform()->Find("Wheel RL");
  DriveFor(0.6f);
  // Resting on the springs, the wheels sit below their half-travel places.
  EXPECT_LT(frontLeft->localPosition().y, car->wheels[0].position.y);
  EXPECT_GT(frontLeft->localPosition().y, car->wheels[0].position.y - car->suspensionDistance * 0.5f);

  car->input.steer = 1;
  DriveFor(0.5f);
  EXPECT_NEAR(Yaw(frontLeft->localRotation() * Vector3(0, 0, 1)), 36.0f, 1.0f);
  EXPECT_NEAR(Yaw(rearLeft->localRotation() * Vector3(0, 0, 1)), 0.0f, 0.1f);

  // Rolling straight, the wheels turn by the distance over the radius.
  car->input.steer = 0;
  DriveFor(0.5f);
  // Slow on purpose: ten steps at 2 m/s cover about 0.4 m, or about 1.1 radians for a radius of
  // 0.35. The angles below cannot tell a whole extra turn from none, so the wheel must stay well
  // short of one.
  Launch(car, 3.6f * 2.0f);  // 2 m/s
  Steps(1);
  const Quaternion before = rearLeft->localRotation();
  const float z0 = Body(car)->position().z;
  Steps(10);
  const float rolled = Body(car)->position().z - z0;
  const Vector3 a = before * Vector3(0, 0, 1);
  const Vector3 b = rearLeft->localRotation() * Vector3(0, 0, 1);
  // The wheel spins about its X axle, so its angle is read in the YZ plane. Only the amount is
  // compared, not the sign.
  const float turned = std::atan2(b.y, b.z) - std::atan2(a.y, a.z);
  EXPECT_NEAR(std::fabs(turned), rolled / car->wheels[2].radius, 0.05f);
}

std::shared_ptr<AudioClip> Hum() {
  // 8000 samples at 8000 Hz make one second of a constant level; the tests look at whether and how
  // a source plays, not at the sound.
  return AudioClip::Create("hum", 1, 8000, std::vector<float>(8000, 0.1f));
}

TEST_F(CarControllerTest, EngineAndSkidSoundsLiveUnderAllAudioSources) {
  FlatCourse();
  // The clips have to be set before the car wakes, which Car() gives no chance to do.
  CarController* car = InstantiateCar([](CarController& c) {
    c.engineClip = Hum();
    c.skidClip = Hum();
  });
  GameObject* made = car->gameObject();
  Transform* holder = made->transform()->Find("All Audio Sources");
  ASSERT_NE(holder, nullptr);
  AudioSource* engine = car->sounds().engine();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->transform()->parent(), holder);
  EXPECT_EQ(car->sounds().skid()->transform()->parent(), holder);
  DriveFor(0.5f);
  EXPECT_TRUE(engine->isPlaying());
  EXPECT_FALSE(car->sounds().skid()->isPlaying());
  const float idlePitch = engine->pitch();

  car->input.throttle = 1;
  DriveFor(1.0f);
  EXPECT_GT(engine->pitch(), idlePitch + 0.3f);
  EXPECT_GT(car->engineRpm(), car->idleRpm + 1500);

  // Switching the holder off silences the car; back on, it sounds again.
  holder->gameObject()->SetActive(false);
  EXPECT_FALSE(engine->isPlaying());
  holder->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_TRUE(engine->isPlaying());
  // Waking a second time must find the holder already made and not add another, hence the count of
  // children by name.
  made->SetActive(false);
  made->SetActive(true);
  int holders = 0;
  for (Transform* child : made->transform()->children()) holders += child->gameObject()->name() == "All Audio Sources";
  EXPECT_EQ(holders, 1);
  car->KillEngine();
  Frames(1);
  EXPECT_FALSE(engine->isPlaying());

  // A hard turn at speed makes the tyres slide, and the skid heard.
  car->StartEngine();
  Launch(car, 80);
  car->input.steer = 1;
  DriveFor(0.5f);
  EXPECT_TRUE(car->sounds().skid()->isPlaying());
  EXPECT_GT(car->sounds().skid()->volume(), 0.3f);
}

TEST_F(CarControllerTest, AKinematicCarHoldsStillAndCarriesOnWhenReleased) {
  CarController* car = SettledCar();
  Launch(car, 80);
  car->input.throttle = 0.2f;
  Steps(5);
  const float kmh = car->speed();
  Body(car)->isKinematic(true);  // the pause screen
  const Vector3 held = Body(car)->position();
  DriveFor(1.0f);
  // Exact equality is meant: a kinematic body must not creep at all, even with the throttle still
  // at 0.2.
  EXPECT_EQ(Body(car)->position(), held);
  EXPECT_EQ(car->speed(), 0.0f);
  Body(car)->isKinematic(false);
  Steps(5);
  // The speed read 0 while the car was held, yet the motion from before the pause has to come
  // back. Five steps at 80 km/h cover about 2.2 m, well over the metre asked for below.
  EXPECT_NEAR(car->speed(), kmh, 5.0f);
  EXPECT_GT(Body(car)->position().z, held.z + 1.0f);
  EXPECT_EQ(car->groundedWheels(), 4);
}

TEST_F(CarControllerTest, AScaledCarRidesOnItsScaledWheels) {
  FlatCourse();
  CarController* car = Car();
  DriveFor(0.5f);
  const float heightBefore = Body(car)->worldCenterOfMass().y;
  // The level run tweens the car up to 1.3 over half a second.
  for (int i = 1; i <= 25; ++i) {
    // 25 steps of 0.02 s make the half second, from a scale of 1.012 on the first step to 1.3 on
    // the last.
    const float s = 1.0f + 0.3f * static_cast<float>(i) / 25.0f;
    car->transform()->localScale({s, s, s});
    Steps(1);
  }
  DriveFor(1.0f);
  EXPECT_EQ(car->groundedWheels(), 4);
  EXPECT_GT(Up(car).y, 0.99f);
  // The ground lies at y = 0, so the height of the centre of mass should grow by the same factor
  // as the car.
  EXPECT_NEAR(Body(car)->worldCenterOfMass().y, heightBefore * 1.3f, 0.08f);
  car->input.throttle = 1;
  DriveFor(1.0f);
  EXPECT_GT(car->speed(), 20.0f);
}

TEST_F(CarControllerTest, LosingTheBodyOrTheObjectIsSafe) {
  CarController* car = SettledCar();
  car->input.throttle = 1;
  // The throttle is written once, before the object goes off, and must still count when it comes
  // back.
  car->gameObject()->SetActive(false);
  DriveFor(0.5f);
  car->gameObject()->SetActive(true);
  DriveFor(1.0f);
  EXPECT_GT(car->speed(), 20.0f);
  EXPECT_EQ(car->groundedWheels(), 4);

  // Only the body goes; the controller lives on and has to report no body and no grounded wheels.
  // The Up, Forward and Body helpers must not be used to read the pose after this, as they go
  // through the body.
  Destroy(car->body());
  DriveFor(0.5f);
  EXPECT_EQ(car->body(), nullptr);
  EXPECT_EQ(car->groundedWheels(), 0);
}

TEST_F(CarControllerTest, BrokenWheelDataIsMendedAndNamed) {
  FlatCourse();
  CarController* car = InstantiateCar([](CarController& c) { c.wheels[1].radius = 0; });
  EXPECT_TRUE(Debug::AnyCapturedMatches("CarController on 'Car': wheel 1 has radius 0"));
  EXPECT_EQ(car->wheels[1].radius, 0.35f);
  car->input.throttle = 1;
  DriveFor(1.0f);
  EXPECT_GT(car->speed(), 15.0f);
  EXPECT_GT(Up(car).y, 0.99f);
}

TEST_F(CarControllerTest, ThePlayersCarDrivesFromTheKeyboard) {
  FlatCourse();
  CarController* ai = Car({10, 0.05f, 0});
  CarController* player = Car();
  player->externalController = false;
  // Switching the car off and on after clearing externalController makes it the active player, as
  // the next check shows.
  player->enabled(false);
  player->enabled(true);
  EXPECT_EQ(CarController::ActivePlayer(), player);
  DriveFor(0.4f);
  Input::SetKey(KeyCode::W, true);
  Input::SetKey(KeyCode::D, true);
  DriveFor(1.0f);
  EXPECT_GT(player->speed(), 20.0f);
  EXPECT_GT(player->input.steer, 0.99f);
  // The other car stands 10 m to the side, still under the test's control and with no input, so
  // the keys must not reach it.
  EXPECT_LT(ai->speed(), 0.1f);  // others drive themselves
  Input::SetKey(KeyCode::W, false);
  Input::SetKey(KeyCode::D, false);
  Input::SetKey(KeyCode::Space, true);
  Frames(1);
  EXPECT_TRUE(player->input.handbrake);
  EXPECT_EQ(player->input.throttle, 0.0f);
}

}  // namespace
