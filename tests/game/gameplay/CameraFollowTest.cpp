/*
 * Checks a camera that turns toward the car but never moves itself. Each frame it covers a share
 * of the remaining angle equal to speed times game time, at most all of it. The car is found by
 * its "Player" tag, even when it appears after the camera. The later tests place the car where a
 * view direction is hard to compute: behind, at the same point and straight below.
 */
#include "game/gameplay/CameraFollow.h"

#include <gtest/gtest.h>

#include "SceneryTest.h"

using namespace engine;
using namespace game;

namespace {

class CameraFollowTest : public SceneryTest {
 protected:
  // A camera at the origin facing +Z.
  CameraFollow* MakeCamera(float speed = 5) {
    auto* follow = GameObject::Create("Follow camera")->AddComponent<CameraFollow>();
    follow->speed = speed;
    return follow;
  }
  GameObject* MakePlayer(Vector3 at) {
    GameObject* car = GameObject::Create("Car");
    car->tag("Player");
    car->transform()->position(at);
    return car;
  }
  // Degrees between the camera's view and the direction to the car.
  static float OffTarget(const CameraFollow* cam, const GameObject* car) {
    const Vector3 to = glm::normalize(car->transform()->position() - cam->transform()->position());
    // Rounding can push the dot product slightly above 1, where acos gives NaN; fmin keeps it in
    // range.
    return glm::degrees(std::acos(std::fmin(1.0f, glm::dot(cam->transform()->forward(), to))));
  }
};

TEST_F(CameraFollowTest, TurnsTowardThePlayerBySpeedTimesTheFramesGameTime) {
  struct Case {
    const char* what;
    double frameTime;
    float speed;
    float timeScale;
    float remaining;  // of a 90-degree turn after one frame
  };
  // At 60 fps and speed 5 the share is 5/60, so 82.5 of 90 degrees remain; at 30 fps it is 75, and
  // at half time scale 86.25. Speed 600 gives a factor of 10, which must stop at the target and
  // not swing past it.
  const Case cases[] = {
      {"60 fps", 1.0 / 60, 5, 1, 90 * (1 - 5.0f / 60)},
      {"30 fps turns twice as far", 1.0 / 30, 5, 1, 90 * (1 - 5.0f / 30)},
      {"half time scale", 1.0 / 60, 5, 0.5f, 90 * (1 - 2.5f / 60)},
      {"time scale 0 stands still", 1.0 / 60, 5, 0, 90},
      {"a factor past 1 looks straight at it", 1.0 / 60, 600, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.headlessFrameTime(c.frameTime);
    // The camera looks along +Z and the car stands on +X, which makes the starting angle 90
    // degrees.
    GameObject* car = MakePlayer({10, 0, 0});
    CameraFollow* cam = MakeCamera(c.speed);
    Time::timeScale(c.timeScale);
    Frames(1);
    EXPECT_EQ(cam->vehicle.Get(), car);
    EXPECT_NEAR(OffTarget(cam, car), c.remaining, 0.05f);
    EXPECT_EQ(cam->transform()->position(), Vector3(0, 0, 0));  // turns, never moves
    Time::timeScale(1);
    // Both objects go before the next case, and the extra frame lets the removal take effect, so
    // the next camera cannot pick up this car.
    Destroy(cam->gameObject());
    Destroy(car);
    Frames(1);
  }
}

TEST_F(CameraFollowTest, KeepsFacingAMovingCar) {
  GameObject* car = MakePlayer({0, 0, 20});
  CameraFollow* cam = MakeCamera();
  cam->transform()->position({0, 5, 0});
  Frames(1);
  for (int i = 0; i < 240; ++i) {
    // 240 steps of 0.1 carry the car 24 units sideways, so the camera has to keep turning
    // throughout.
    car->transform()->position(car->transform()->position() + Vector3(0.1f, 0, 0));
    Frames(1);
  }
  EXPECT_LT(OffTarget(cam, car), 2.0f);
  EXPECT_EQ(cam->transform()->position(), Vector3(0, 5, 0));
}

TEST_F(CameraFollowTest, FindsAVehicleMadeAfterItStartedAndWaitsQuietlyWithoutOne) {
  CameraFollow* cam = MakeCamera();
  Frames(3);
  EXPECT_FALSE(cam->vehicle);
  EXPECT_LT(AngleBetween(cam->transform()->rotation(), IdentityRotation()), 1e-4f);
  // At exactly 180 degrees there is no single shortest way round, yet the turn must still get
  // there.
  GameObject* car = MakePlayer({0, 0, -10});  // right behind it
  Seconds(3);
  EXPECT_EQ(cam->vehicle.Get(), car);
  EXPECT_LT(OffTarget(cam, car), 1.0f);
}

TEST_F(CameraFollowTest, ACarOnTheCameraItselfLeavesItAlone) {
  // Camera and car share one position, so the direction between them has zero length and cannot be
  // normalised. The rotation must stay as it was.
  GameObject* car = MakePlayer({0, 0, 0});
  CameraFollow* cam = MakeCamera();
  cam->transform()->rotation(EulerDegrees(0, 30, 0));
  Frames(2);
  EXPECT_EQ(cam->vehicle.Get(), car);
  EXPECT_LT(AngleBetween(cam->transform()->rotation(), EulerDegrees(0, 30, 0)), 1e-3f);
}

TEST_F(CameraFollowTest, ACarRightBelowIsWatchedStraightDownAndFollowedWhenItMovesOff) {
  CameraFollow* cam = MakeCamera();
  cam->transform()->position({0, 20, 0});
  GameObject* car = MakePlayer({0, 0, 0});
  Frames(5);
  const Quaternion q = cam->transform()->rotation();
  // Looking straight down runs parallel to the world's up axis, where a look rotation can
  // degenerate into NaN. Once in the rotation, NaN would spread to each later frame.
  EXPECT_FALSE(glm::any(glm::isnan(glm::vec4(q.x, q.y, q.z, q.w))));
  Seconds(3);
  EXPECT_LT(OffTarget(cam, car), 1.0f);
  car->transform()->position({0, 0, 5});
  Seconds(3);
  EXPECT_LT(OffTarget(cam, car), 1.0f);
}

}  // namespace
