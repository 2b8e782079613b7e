#include "game/gameplay/HurdleMover.h"

#include <gtest/gtest.h>

#include "SceneryTest.h"
#include "engine/core/Time.h"

using namespace engine;
using namespace game;

namespace {

class HurdleMoverTest : public SceneryTest {
 protected:
  HurdleMover* MakeMover(float slide, float swing, float period, float phase) {
    GameObject* go = GameObject::Create("Hurdle");
    go->transform()->SetPositionAndRotation({10, 0, 20}, EulerDegrees(0, 90, 0));
    auto* mover = go->AddComponent<HurdleMover>();
    mover->slide = slide, mover->swing = swing, mover->period = period, mover->phase = phase;
    return mover;
  }
};

// A hurdle turned to face +X slides along its own x (world -Z) and swings
// about its own up, a quarter period out, back at a half, the other way at
// three quarters; its cycle counts from its own start.
TEST_F(HurdleMoverTest, SlidesAndSwingsThroughItsCycleAlongItsOwnAxes) {
  struct Case {
    float seconds;  // of game time since it was made
    float along;    // expected offset along its own x, m
    float turn;     // expected yaw past its heading, degrees
  };
  HurdleMover* mover = MakeMover(4, 30, 2, 0);
  float done = 0;
  for (const Case& c : {Case{0.5f, 2, 30}, Case{1.0f, 0, 0}, Case{1.5f, -2, -30}, Case{2.0f, 0, 0}}) {
    SCOPED_TRACE(c.seconds);
    const int frames = static_cast<int>(std::lround((c.seconds - done) * 60));
    Frames(frames);
    done = c.seconds;
    const Vector3 p = mover->transform()->position();
    EXPECT_NEAR(p.x, 10, 1e-3f);
    EXPECT_NEAR(p.z, 20 - c.along, 2e-2f);
    EXPECT_NEAR(Signed(mover->transform()->eulerAngles().y - 90), c.turn, 0.5f);
  }
}

TEST_F(HurdleMoverTest, APhaseStartsItPartWayAndAStillClockHoldsIt) {
  HurdleMover* mover = MakeMover(4, 0, 2, 0.25f);
  Frames(1);
  EXPECT_NEAR(mover->transform()->position().z, 20 - 2, 1e-2f);
  Time::timeScale(0);
  const Vector3 held = mover->transform()->position();
  Frames(30);
  EXPECT_NEAR(glm::distance(mover->transform()->position(), held), 0, 1e-5f);
}

}  // namespace
