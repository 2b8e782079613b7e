/*
 * Turns a display stand through an orbit rig, first waiting out the rig's set-up and then feeding
 * it simulated touches. The rig keeps the turn in x, and the stand's yaw is its negative, so x =
 * -15 shows as 15 degrees. Order matters: set-up takes 0.3 s of game time, publishes instance()
 * and, outside the garage, replaces x with -15. The stand follows only after that, with canDrag on
 * and both a target and a camera present.
 */
#include "game/gameplay/MoveCamera.h"

#include <gtest/gtest.h>

#include "SceneryTest.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

using namespace engine;
using namespace game;

namespace {

class MoveCameraTest : public SceneryTest {
 protected:
  // An orbit rig turning a display stand; the rig itself faces `yaw`.
  MoveCamera* MakeRig(float yaw = 0, bool isGarage = false, bool camera = true) {
    // The fixture keeps just the latest stand, so a test that builds several rigs must destroy
    // each stand before making the next. Its starting yaw of 50 differs from the turns the rig
    // applies, which makes an untouched stand easy to tell.
    stand = GameObject::Create("Stand");
    stand->transform()->rotation(EulerDegrees(0, 50, 0));
    GameObject* rig = GameObject::Create("Camera-4-Orbit");
    rig->transform()->rotation(EulerDegrees(12, yaw, 0));
    if (camera) rig->AddComponent<Camera>();
    auto* move = rig->AddComponent<MoveCamera>();
    move->target = Ref<GameObject>(stand);
    move->isGarage = isGarage;
    return move;
  }
  // Set-up done (0.3 s of game time) and dragging on.
  MoveCamera* ReadyRig(bool isGarage = false) {
    MoveCamera* move = MakeRig(0, isGarage);
    // The extra 0.05 s carries the clock past the end of set-up. The frame after canDrag then
    // applies x = -15, so drag tests start from a stand at 15 degrees.
    Seconds(0.35);
    move->canDrag = true;
    Frames(1);
    return move;
  }
  // Signed yaw lets a left turn compare as -30 instead of 330.
  float StandYaw() const { return Signed(stand->transform()->eulerAngles().y); }
  void Finger(int id, Vector2 p, TouchPhase phase) { Input::SimulateTouch(id, p, phase); }

  GameObject* stand = nullptr;
};

TEST_F(MoveCameraTest, OutsideTheGarageTheStandTurnsTo15DegreesOnceDraggingIsOn) {
  MoveCamera* move = MakeRig(30);
  Frames(1);
  EXPECT_NEAR(move->x(), 30, 1e-3f);  // its own yaw at first
  EXPECT_EQ(MoveCamera::instance(), nullptr);
  Seconds(0.35);
  EXPECT_EQ(MoveCamera::instance(), move);
  EXPECT_EQ(move->x(), -15);
  EXPECT_NEAR(StandYaw(), 50, 1e-3f);  // untouched until dragging is on
  move->canDrag = true;
  Frames(1);
  EXPECT_NEAR(StandYaw(), 15, 1e-3f);
  const Vector3 e = stand->transform()->eulerAngles();
  // The rig is pitched by 12 degrees, and none of that may reach the stand.
  EXPECT_NEAR(Signed(e.x), 0, 1e-3f);
  EXPECT_NEAR(Signed(e.z), 0, 1e-3f);
}

TEST_F(MoveCameraTest, InTheGarageItKeepsItsOwnYawAsTheTurn) {
  MoveCamera* move = MakeRig(30, true);
  Seconds(0.35);
  EXPECT_EQ(MoveCamera::instance(), move);
  EXPECT_NEAR(move->x(), 30, 1e-3f);
  move->canDrag = true;
  Frames(1);
  EXPECT_NEAR(StandYaw(), -30, 1e-3f);
}

TEST_F(MoveCameraTest, TheSetUpWaitIsGameTime) {
  MoveCamera* move = MakeRig();
  // One frame at normal speed starts the component, so it is the wait already under way that the
  // stopped clock holds.
  Frames(1);
  Time::timeScale(0);
  Seconds(2);
  EXPECT_EQ(MoveCamera::instance(), nullptr);
  EXPECT_EQ(move->x(), 0);
  Time::timeScale(1);
  Seconds(0.35);
  EXPECT_EQ(MoveCamera::instance(), move);
}

TEST_F(MoveCameraTest, FreezesTheRotationOfItsRigidBody) {
  GameObject* rig = GameObject::Create("Rig");
  auto* body = rig->AddComponent<Rigidbody>();
  body->useGravity(false);
  rig->AddComponent<MoveCamera>();
  // A single frame is far shorter than the set-up wait, so the freeze has to happen when the
  // component starts.
  Frames(1);
  EXPECT_TRUE(body->freezeRotation());
}

TEST_F(MoveCameraTest, OneFingerDraggedRightTurnsTheStandLeft3Point5DegreesAPixel) {
  MoveCamera* move = ReadyRig();
  Finger(1, {500, 300}, TouchPhase::Began);
  Frames(1);
  EXPECT_NEAR(StandYaw(), 15, 1e-3f);  // a finger that has not moved turns nothing
  Finger(1, {510, 320}, TouchPhase::Moved);
  Frames(1);
  // Ten pixels at 3.5 degrees each take x from -15 to 20 and the stand from 15 to -20. The 20
  // pixels of vertical movement add nothing.
  EXPECT_NEAR(move->x(), -15 + 10 * 3.5f, 1e-3f);
  EXPECT_NEAR(StandYaw(), 15 - 35, 1e-3f);
  Finger(1, {506, 320}, TouchPhase::Moved);
  Frames(1);
  // Four pixels back give -14, so x drops to 6 and the stand comes back to -6.
  EXPECT_NEAR(StandYaw(), 15 - 35 + 14, 1e-3f);
  // No new touch event arrives in these frames, so the last movement must not be applied again.
  Frames(2);  // held still
  EXPECT_NEAR(StandYaw(), 15 - 35 + 14, 1e-3f);
}

TEST_F(MoveCameraTest, TwoFingersTurnByThePointerAxis) {
  MoveCamera* move = ReadyRig();
  move->xSpeed = 100;
  Finger(1, {500, 300}, TouchPhase::Began);
  Finger(2, {900, 300}, TouchPhase::Began);
  Frames(1);
  // The pointer follows the first finger: 40 px is 4 on the "Mouse X" axis.
  Finger(1, {540, 300}, TouchPhase::Moved);
  Frames(1);
  // The two-finger path scales by xSpeed, unlike the fixed 3.5 per pixel: 4 * 100 * 0.005 = 2,
  // which takes x from -15 to -13 and the stand to 13.
  EXPECT_NEAR(move->x(), -15 + 4 * 100 * 0.005f, 1e-3f);
  EXPECT_NEAR(StandYaw(), 15 - 2, 1e-3f);
}

TEST_F(MoveCameraTest, ThreeFingersTurnNothing) {
  MoveCamera* move = ReadyRig();
  Finger(1, {100, 100}, TouchPhase::Began);
  Finger(2, {300, 100}, TouchPhase::Began);
  Finger(3, {500, 100}, TouchPhase::Began);
  Frames(1);
  Finger(1, {160, 100}, TouchPhase::Moved);
  Finger(2, {360, 100}, TouchPhase::Moved);
  Frames(1);
  // The third finger never moves, yet its presence alone rules out both the one-finger and the
  // two-finger turn.
  EXPECT_EQ(move->x(), -15);
}

TEST_F(MoveCameraTest, WithDraggingOffNoTargetOrNoCameraTheStandIsLeftAlone) {
  struct Case {
    const char* what;
    bool canDrag;
    bool target;
    bool camera;
  };
  const Case cases[] = {
      {"dragging off", false, true, true},
      {"no target", true, false, true},
      {"no camera on the rig", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MoveCamera* move = MakeRig(0, false, c.camera);
    if (!c.target) move->target.Reset();
    Seconds(0.35);
    move->canDrag = c.canDrag;
    Finger(1, {500, 300}, TouchPhase::Began);
    Frames(1);
    Finger(1, {600, 300}, TouchPhase::Moved);
    Frames(1);
    // Lifting the finger keeps it from counting as an extra touch in the next case.
    Finger(1, {600, 300}, TouchPhase::Ended);
    Frames(1);
    EXPECT_NEAR(StandYaw(), 50, 1e-3f);
    // Set-up still reaches -15 without a target or camera. Had the 100 pixel drag counted, x would
    // be 335.
    EXPECT_EQ(move->x(), -15);
    Destroy(move->gameObject());
    Destroy(stand);
    Frames(1);
  }
}

}  // namespace
