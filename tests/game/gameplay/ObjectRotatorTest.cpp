/*
 * Lets objects spin for a counted number of frames and compares their local rotation with one
 * worked out from a baseline. The turn per frame is direction times speed in degrees with no time
 * factor, so frames matter here and seconds do not. Each baseline is taken after the component has
 * started.
 */
#include "game/gameplay/ObjectRotator.h"

#include <gtest/gtest.h>

#include "SceneryTest.h"

using namespace engine;
using namespace game;

namespace {

class ObjectRotatorTest : public SceneryTest {};

TEST_F(ObjectRotatorTest, TurnsDirectionTimesSpeedDegreesEachFrameAboutItsOwnAxes) {
  struct Case {
    const char* what;
    Vector3 direction;
    float speed;
    int frames;
    Vector3 localAxis;
    float degrees;
  };
  // The axis is given as positive and the sign sits in degrees: direction -1 at speed 10 for two
  // frames is -20 about z.
  const Case cases[] = {
      {"default speed about y", {0, 1, 0}, 10, 1, {0, 1, 0}, 10},
      {"three frames about y", {0, 1, 0}, 10, 3, {0, 1, 0}, 30},
      {"about x at speed 2", {1, 0, 0}, 2, 5, {1, 0, 0}, 10},
      {"backwards about z", {0, 0, -1}, 10, 2, {0, 0, 1}, -20},
      {"speed 0 holds", {0, 1, 0}, 0, 10, {0, 1, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* spinner = GameObject::Create("Spinner");
    // A tilted start: the turn is about the object's own axes, not the world's.
    const Quaternion start = EulerDegrees(0, 0, 35);
    spinner->transform()->rotation(start);
    auto* rotator = spinner->AddComponent<ObjectRotator>();
    rotator->direction = c.direction;
    rotator->speed = c.speed;
    Frames(1);  // starts
    // Measuring from after the starting frame keeps the result independent of whether that frame
    // already turns the object.
    const Quaternion before = spinner->transform()->localRotation();
    Frames(c.frames);
    // Multiplying on the right applies the turn about the object's own axes. On the left it would
    // turn about the parent's.
    const Quaternion expected = before * glm::angleAxis(glm::radians(c.degrees), c.localAxis);
    EXPECT_LT(AngleBetween(spinner->transform()->localRotation(), expected), 0.01f);
    // The angle between two rotations has no sign, so this checks the size alone and the
    // comparison above covers the direction.
    EXPECT_NEAR(AngleBetween(spinner->transform()->localRotation(), before), std::fabs(c.degrees), 0.01f);
    Destroy(spinner);
    Frames(1);
  }
}

TEST_F(ObjectRotatorTest, TheTurnIsPerFrameWhateverTheFrameRate) {
  world.headlessFrameTime(1.0 / 30.0);
  GameObject* spinner = GameObject::Create("Spinner");
  auto* rotator = spinner->AddComponent<ObjectRotator>();
  rotator->direction = {0, 1, 0};
  Frames(1);
  const Quaternion before = spinner->transform()->localRotation();
  Frames(30);  // one second at 30 fps: 30 frames of 10 degrees, 300 in all
  // A turn of 300 degrees reads as -60 once brought into the signed range.
  EXPECT_NEAR(Signed(spinner->transform()->localEulerAngles().y - ToEulerDegrees(before).y), -60.0f, 0.05f);
}

TEST_F(ObjectRotatorTest, ASwitchedOffRotatorHoldsItsWheel) {
  GameObject* wheel = GameObject::Create("Wheel");
  auto* rotator = wheel->AddComponent<ObjectRotator>();
  rotator->direction = {1, 0, 0};
  Frames(2);
  rotator->enabled(false);
  const Quaternion held = wheel->transform()->localRotation();
  Frames(10);
  // Left on, the wheel would have turned 100 degrees in these ten frames at the default speed of
  // 10.
  EXPECT_LT(AngleBetween(wheel->transform()->localRotation(), held), 1e-4f);
}

}  // namespace
