/*
 * Holds each piece of debris through a Ref, which tests false once the object is destroyed, and
 * steps frames around the expected moment. The countdown starts with the component's first frame
 * and runs on game time, even while the object is inactive.
 */
#include "game/gameplay/ObjectDestroyer.h"

#include <gtest/gtest.h>

#include "SceneryTest.h"

using namespace engine;
using namespace game;

namespace {

class SceneryDestroyerTest : public SceneryTest {
 protected:
  Ref<GameObject> MakeDebris(float seconds) {
    GameObject* go = GameObject::Create("Debris");
    go->AddComponent<ObjectDestroyer>()->timeToDestroy = seconds;
    return Ref<GameObject>(go);
  }
};

TEST_F(SceneryDestroyerTest, RemovesItsObjectAfterTimeToDestroySecondsOfGameTime) {
  struct Case {
    float seconds;
    int framesAlive;  // at 60 fps, counting the frame the component starts in
  };
  // Two seconds at 60 fps is 120 frames alive and gone on the 121st. A delay of zero still leaves
  // the object its starting frame.
  const Case cases[] = {{2, 120}, {0.5f, 30}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    Ref<GameObject> debris = MakeDebris(c.seconds);
    Frames(c.framesAlive);
    EXPECT_TRUE(debris) << "gone too early";
    Frames(1);
    EXPECT_FALSE(debris) << "still there";
  }
}

TEST_F(SceneryDestroyerTest, ADefaultComponentWaitsTwoSeconds) {
  GameObject* go = GameObject::Create("Debris");
  auto* destroyer = go->AddComponent<ObjectDestroyer>();
  EXPECT_EQ(destroyer->timeToDestroy, 2);
  Ref<GameObject> debris(go);
  Seconds(1.9);
  EXPECT_TRUE(debris);
  Seconds(0.2);
  EXPECT_FALSE(debris);
}

TEST_F(SceneryDestroyerTest, AStillClockHoldsTheCountdownAndSwitchingOffDoesNot) {
  Ref<GameObject> frozen = MakeDebris(1);
  Ref<GameObject> hidden = MakeDebris(1);
  // Both countdowns must be running before one object is switched off and the clock stops.
  Frames(1);
  hidden->SetActive(false);
  Time::timeScale(0);
  Seconds(5);
  EXPECT_TRUE(frozen);
  EXPECT_TRUE(hidden);
  Time::timeScale(1);
  Seconds(1.1);
  EXPECT_FALSE(frozen);
  EXPECT_FALSE(hidden);
}

TEST_F(SceneryDestroyerTest, TheEarliestScheduledDestructionWins) {
  Ref<GameObject> debris = MakeDebris(3);
  Frames(1);
  auto* destroyer = debris->GetComponent<ObjectDestroyer>();
  destroyer->timeToDestroy = 0.5f;
  // The 3 s removal is already pending. This call adds one at 0.5 s without cancelling it, and the
  // object goes at the sooner of the two.
  destroyer->DestryObject();
  Seconds(0.6);
  EXPECT_FALSE(debris);
}

}  // namespace
