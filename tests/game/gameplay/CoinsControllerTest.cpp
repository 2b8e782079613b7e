/*
 * Checks a coin from pickup to count: touched by a collider tagged Vehicle, it plays its sound,
 * moves to height 400 over four seconds of game time, then adds 10 to the run's collectedCoin and
 * switches itself off. Most tests call OnTriggerEnter by hand with a collider parked far away; one
 * drives a real body through the trigger. The fixture's sound source and level run show whether
 * the pickup and the count took place.
 */
#include "game/gameplay/CoinsController.h"

#include <gtest/gtest.h>

#include "SceneryTest.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestClips.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/framework/KTSoundManager.h"

using namespace engine;
using namespace game;

namespace {

class CoinsControllerTest : public SceneryTest {
 protected:
  CoinsControllerTest() {
    world.Subsystem<AudioMixer>();
    GameObject* go = GameObject::Create("KTSoundManager");
    coinSound = go->AddComponent<AudioSource>();
    // Kept from starting on its own, so that isPlaying tells of a pickup.
    coinSound->playOnAwake = false;
    go->AddComponent<KTSoundManager>()->sounds = {
        KTSound{{audiotest::Constant(0.5f, 48000)}, SoundType::Coins, 1, 1}};
    run = MakeRun();
  }

  CoinsController* MakeCoin(Vector3 at = {3, 1, 7}) {
    GameObject* go = GameObject::Create("Coin");
    go->transform()->position(at);
    auto* trigger = go->AddComponent<SphereCollider>();
    trigger->isTrigger(true);
    return go->AddComponent<CoinsController>();
  }
  // The default place, 50 below the origin, keeps the part clear of the coins, so that physics
  // adds no trigger events to those the tests send by hand.
  Collider* Part(const std::string& tag, Vector3 at = {0, -50, 0}) {
    GameObject* go = GameObject::Create(tag + " part");
    go->tag(tag);
    go->transform()->position(at);
    return go->AddComponent<BoxCollider>();
  }
  static float Height(const CoinsController* coin) { return coin->transform()->position().y; }

  AudioSource* coinSound = nullptr;
  GameManager* run = nullptr;
};

TEST_F(CoinsControllerTest, RisesTo400InFourSecondsAtAnEvenPaceAndCountsOnlyOnArrival) {
  CoinsController* coin = MakeCoin();
  Frames(1);
  coin->OnTriggerEnter(*Part("Vehicle"));
  EXPECT_TRUE(coinSound->isPlaying());
  Seconds(1);
  const float oneSecond = Height(coin);
  Seconds(1);
  // From 1 to 400 is 399 units in 4 s, or 99.75 a second, which puts the coin near 200.5 after two
  // seconds.
  EXPECT_NEAR(Height(coin) - oneSecond, 399.0f / 4, 0.5f);  // linear: the same each second
  EXPECT_NEAR(Height(coin), 1 + 399.0f / 2, 2.0f);
  // Now at 3.9 s, just short of arrival; the 0.15 s further on makes 4.05 s. The count must fall
  // between the two.
  Seconds(1.9);
  EXPECT_LT(Height(coin), 400);
  EXPECT_EQ(run->collectedCoin, 0);
  EXPECT_TRUE(coin->gameObject()->activeSelf());
  Seconds(0.15);
  EXPECT_EQ(run->collectedCoin, 10);
  EXPECT_FALSE(coin->gameObject()->activeSelf());
  const Vector3 p = coin->transform()->position();
  EXPECT_EQ(p, Vector3(3, 400, 7));
}

TEST_F(CoinsControllerTest, OnlyACollidertaggedVehiclePicksItUp) {
  // The lower-case "vehicle" shows that the tag's case matters. The cases share one run and one
  // sound source, so a pickup in any of them would also show in the ones after it.
  for (const char* tag : {"Player", "CarBody", "Untagged", "vehicle", "Hurdle"}) {
    SCOPED_TRACE(tag);
    CoinsController* coin = MakeCoin();
    Frames(1);
    coin->OnTriggerEnter(*Part(tag));
    Seconds(5);
    EXPECT_FALSE(coin->picked());
    EXPECT_FALSE(coinSound->isPlaying());
    EXPECT_EQ(Height(coin), 1);
    EXPECT_TRUE(coin->gameObject()->activeSelf());
    EXPECT_EQ(run->collectedCoin, 0);
  }
}

TEST_F(CoinsControllerTest, ACoinAbove400SinksTo400BeforeItIsCounted) {
  CoinsController* coin = MakeCoin({0, 520, 0});
  Frames(1);
  coin->OnTriggerEnter(*Part("Vehicle"));
  Seconds(2);
  // Halfway in time is halfway down: 520 - 120 / 2 = 460.
  EXPECT_NEAR(Height(coin), 460, 1.0f);
  EXPECT_EQ(run->collectedCoin, 0);
  Seconds(2.1);
  EXPECT_EQ(Height(coin), 400);
  EXPECT_EQ(run->collectedCoin, 10);
}

TEST_F(CoinsControllerTest, AStillClockHoldsTheRiseAndTheCount) {
  CoinsController* coin = MakeCoin();
  Frames(1);
  coin->OnTriggerEnter(*Part("Vehicle"));
  Seconds(1);
  const float held = Height(coin);
  Time::timeScale(0);
  // Ten seconds with the clock stopped would outlast the whole rise. Only 1 + 2.9 = 3.9 s of game
  // time have passed before the next count check, and 4.1 s after the last wait.
  Seconds(10);
  EXPECT_EQ(Height(coin), held);
  EXPECT_EQ(run->collectedCoin, 0);
  Time::timeScale(1);
  Seconds(2.9);
  EXPECT_EQ(run->collectedCoin, 0);
  Seconds(0.2);
  EXPECT_EQ(run->collectedCoin, 10);
}

TEST_F(CoinsControllerTest, EachCoinCountsOnceHoweverManyPartsOfTheCarTouchIt) {
  CoinsController* coin = MakeCoin();
  CoinsController* other = MakeCoin({10, 1, 0});
  Frames(1);
  Collider* body = Part("Vehicle");
  coin->OnTriggerEnter(*body);
  coin->OnTriggerEnter(*Part("Vehicle"));
  Seconds(0.5);
  // A touch during the rise must neither restart it nor count again. Two coins at 10 each give the
  // 20 expected below.
  coin->OnTriggerEnter(*body);  // caught up with on the way up
  other->OnTriggerEnter(*body);
  Seconds(5);
  EXPECT_EQ(run->collectedCoin, 20);
  EXPECT_EQ(Height(coin), 400);
}

TEST_F(CoinsControllerTest, TheCarDrivingThroughTheTriggerPicksItUp) {
  CoinsController* coin = MakeCoin({0, 1, 5});
  GameObject* car = GameObject::Create("Car");
  car->tag("Vehicle");
  car->transform()->position({0, 1, 0});
  auto* body = car->AddComponent<Rigidbody>();
  // A kinematic body goes where MovePosition sends it and does not fall, so the car stays level
  // with the coin.
  body->isKinematic(true);
  car->AddComponent<BoxCollider>();
  // Steps of 0.25 take the car up to 7.5, past the coin at 5. The loop ends on the pickup, so the
  // wait below starts close to the beginning of the rise.
  for (int i = 1; i <= 30 && !coin->picked(); ++i) {
    body->MovePosition({0, 1, 0.25f * static_cast<float>(i)});
    Frames(1);
  }
  EXPECT_TRUE(coin->picked());
  EXPECT_TRUE(coinSound->isPlaying());
  Seconds(4.1);
  EXPECT_EQ(run->collectedCoin, 10);
  EXPECT_FALSE(coin->gameObject()->activeSelf());
}

TEST_F(CoinsControllerTest, WithoutALevelRunTheCoinStillRisesAndGoes) {
  // Destroyed before the coin is touched; the frame below lets the removal take effect.
  Destroy(run->gameObject());
  CoinsController* coin = MakeCoin();
  Frames(1);
  coin->OnTriggerEnter(*Part("Vehicle"));
  Seconds(4.1);
  EXPECT_EQ(Height(coin), 400);
  EXPECT_FALSE(coin->gameObject()->activeSelf());
}

}  // namespace
