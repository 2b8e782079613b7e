/*
 * Drives a recoiling camera holder through whole frames and reads back its angle. A recoil adds to
 * rotationY, which shows on the transform as a pitch of the opposite sign, and the limits hold
 * that value between -70 and 70. Tests make a holder, change its input or the clock, step frames,
 * then compare.
 */
#include "game/gameplay/camerarotate.h"

#include <gtest/gtest.h>

#include "SceneryTest.h"
#include "engine/platform/Input.h"

using namespace engine;
using namespace game;

namespace {

class CameraRotateTest : public SceneryTest {
 protected:
  camerarotate* MakeHolder() {
    GameObject* go = GameObject::Create("Gun camera");
    auto* holder = go->AddComponent<camerarotate>();
    Frames(1);
    return holder;
  }
  static float Pitch(const camerarotate* c) { return Signed(c->transform()->localEulerAngles().x); }
};

TEST_F(CameraRotateTest, RecoilTiltsUpBySecondsTimesRecoilTimesTwentyWithinTheLimits) {
  constexpr float dt = 1.0f / 60.0f;
  struct Case {
    const char* what;
    float recoil;
    int kicks;
    float rotationY;
  };
  // At 60 frames a second a kick of 3 gives 1/60 x 3 x 20 = 1 degree, so four give 4. A kick of 60
  // gives 20 degrees, so the limit is reached on the fourth of the fifty.
  const Case cases[] = {
      {"one small kick", 3, 1, dt * 3 * 20},
      {"kicks add up", 3, 4, 4 * dt * 3 * 20},
      {"huge kick stops at the top", 1e6f, 1, 70},
      {"many kicks stop at the top", 60, 50, 70},
      {"huge downward kick stops at the bottom", -1e6f, 1, -70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    camerarotate* holder = MakeHolder();
    for (int i = 0; i < c.kicks; ++i) {
      holder->dorecoil(c.recoil);
      Frames(1);
    }
    EXPECT_NEAR(holder->rotationY(), c.rotationY, 1e-3f);
    EXPECT_NEAR(Pitch(holder), -c.rotationY, 1e-2f);
    EXPECT_GE(Pitch(holder), -70.01f);
    EXPECT_LE(Pitch(holder), 70.01f);
    Destroy(holder->gameObject());
    Frames(1);
  }
}

TEST_F(CameraRotateTest, KeepsTheLocalYawAndDropsTheRoll) {
  camerarotate* holder = MakeHolder();
  // The starting pitch of 10 must not count: added to the recoil it would leave 0, while the check
  // wants -10.
  holder->transform()->localEulerAngles({10, 40, 25});
  holder->dorecoil(30);
  Frames(1);
  const Vector3 e = holder->transform()->localEulerAngles();
  EXPECT_NEAR(Signed(e.x), -10.0f, 1e-2f);  // 1/60 x 30 x 20
  EXPECT_NEAR(e.y, 40, 1e-2f);
  EXPECT_NEAR(Signed(e.z), 0, 1e-2f);
}

TEST_F(CameraRotateTest, AStillClockGivesNoRecoil) {
  camerarotate* holder = MakeHolder();
  Time::timeScale(0);
  Frames(1);  // a frame of no game time
  // With a frame time of zero even this kick comes to 1e6 x 0 x 20 = 0.
  holder->dorecoil(1e6f);
  Frames(1);
  EXPECT_EQ(holder->rotationY(), 0);
}

TEST_F(CameraRotateTest, EscapeTogglesStopOnEveryFrameItIsHeld) {
  camerarotate* holder = MakeHolder();
  Input::SetKey(KeyCode::Escape, true);
  Frames(1);
  EXPECT_TRUE(holder->stop());
  Frames(1);
  EXPECT_FALSE(holder->stop());
  Frames(1);
  EXPECT_TRUE(holder->stop());
  Input::SetKey(KeyCode::Escape, false);
  // Three idle frames, an odd number: if the toggling went on after release, stop would end up
  // false.
  Frames(3);
  EXPECT_TRUE(holder->stop());
}

}  // namespace
