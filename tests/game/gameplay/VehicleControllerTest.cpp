/*
 * Checks what the run's trigger zones, hurdles, nitro button and light bar do to the car, the run,
 * the game clock and the open screen. Each test starts from SetUp, which plays the first easy
 * level and lets the car settle. Zones are entered by handing their collider straight to the
 * trigger handler, so the effect can be read on the next line; delayed effects are reached with
 * Wait or Frames. Time::timeScale is shared by the zones, the tweens and the screens, so several
 * tests set it by hand to tell game time from real time.
 */
#include <gmock/gmock.h>

#include "LevelRunWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/tween/Tween.h"

using namespace engine;
using namespace game;
using runtest::LevelRunTest;

namespace {

class VehicleControllerTest : public LevelRunTest {
 protected:
  void SetUp() override {
    Managers();
    Play(levels->easyLevels[0]);
    Wait(0.6);  // grown to size, settled on the ground
  }
  // Skips the physics step, so it makes no difference where the zone stands relative to the car.
  // The zone must carry a Collider, because the lookup is dereferenced unchecked.
  void Enter(GameObject* zone) { vehicleController()->OnTriggerEnter(*zone->GetComponent<Collider>()); }
  bool RightView() const { return pivot->GetBool("RightView"); }
  Vector3 Forward() const { return car()->transform()->forward(); }
};

TEST_F(VehicleControllerTest, ASpeedBoosterLaunchesAStuntWithTheSideView) {
  Enter(Zone("SpeedBooster", {0, 0, 60}));
  VehicleController* vehicle = vehicleController();
  EXPECT_TRUE(vehicle->isStunt());
  EXPECT_TRUE(vehicle->isInStuntView);
  // Taking the length of the difference checks direction as well as speed: 20 along the car's
  // nose, with nothing left over sideways or upwards.
  EXPECT_NEAR(glm::length(body()->velocity() - Forward() * 20.0f), 0, 1e-3f);  // the level's boostSpeed
  EXPECT_TRUE(booster->boostParticle->activeSelf());
  EXPECT_FALSE(blur->enabled());
  EXPECT_FALSE(RightView());
  Wait(0.52);
  EXPECT_TRUE(RightView());
  EXPECT_TRUE(vehicle->isStunt());
  // Brings the total to 1.52 s, just past the stunt's 1.5 s, so the view, both flags and the
  // booster's particles must all be back.
  Wait(1.0);
  EXPECT_FALSE(RightView());
  EXPECT_FALSE(vehicle->isStunt());
  EXPECT_FALSE(vehicle->isInStuntView);
  EXPECT_FALSE(booster->boostParticle->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(VehicleControllerTest, ASecondBoosterDuringAStuntDoesNothingAndOneAfterItLaunchesAgain) {
  GameObject* zone = Zone("SpeedBooster", {0, 0, 60});
  Enter(zone);
  Wait(1.0);
  // A speed unlike the launch speed of 20, so that a second launch could not go unnoticed.
  body()->velocity({0, 0, 3});
  Enter(zone);
  EXPECT_NEAR(glm::length(body()->velocity() - Vector3(0, 0, 3)), 0, 1e-4f);
  Wait(0.52);  // 1.5 s of game time after the launch
  // Had the entry at 1.0 s restarted the stunt's timer, the stunt would still be running here,
  // until about 2.5 s.
  EXPECT_FALSE(vehicleController()->isStunt());
  Enter(zone);
  EXPECT_TRUE(vehicleController()->isStunt());
  EXPECT_NEAR(glm::length(body()->velocity() - Forward() * 20.0f), 0, 1e-3f);
}

// Each 3 s wait at time scale 0 is longer than the whole stunt, so a timer on real time would fail
// here. Only game time counts: 0.2 + 0.34 = 0.54 s passes the view's turn at about half a second,
// and another 1.02 makes 1.56 s, past the end at 1.5 s.
TEST_F(VehicleControllerTest, TheStuntsStepsWaitWhileTheWorldStandsStill) {
  Enter(Zone("SpeedBooster", {0, 0, 60}));
  Wait(0.2);
  Time::timeScale(0);
  Wait(3);
  EXPECT_FALSE(RightView());
  EXPECT_TRUE(vehicleController()->isStunt());
  Time::timeScale(1);
  Wait(0.34);
  EXPECT_TRUE(RightView());
  Time::timeScale(0);
  Wait(3);
  EXPECT_TRUE(RightView());
  Time::timeScale(1);
  Wait(1.02);
  EXPECT_FALSE(RightView());
  EXPECT_FALSE(vehicleController()->isStunt());
}

TEST_F(VehicleControllerTest, AFailZoneFailsTheRunStopsTheEngineAndTheWorld) {
  Enter(Zone("Fail", {0, 0, 60}));
  EXPECT_TRUE(run()->isPaused);
  EXPECT_FALSE(carController()->engineRunning());
  EXPECT_EQ(Time::timeScale(), 0);
  // The clock stands at 0 by now, so the delay before the revive screen has to run on real time.
  Wait(1.6);
  EXPECT_EQ(Screen(), KTScreenName::Revive);
}

TEST_F(VehicleControllerTest, ANitroZoneIsCollectedAndRecordsItsPose) {
  GameObject* nos = Zone("Nos", {3, 1, 40});
  nos->transform()->rotation(EulerDegrees(0, 90, 0));
  Enter(nos);
  EXPECT_FALSE(nos->activeSelf());
  // The pose is read after the zone has been switched off. Its position and quarter turn both
  // differ from a fresh transform's, so values that were never copied would show.
  EXPECT_NEAR(glm::length(run()->currentPosition->transform()->position() - Vector3(3, 1, 40)), 0, 1e-4f);
  EXPECT_NEAR(run()->currentPosition->transform()->eulerAngles().y, 90, 1e-3f);
}

TEST_F(VehicleControllerTest, OtherTagsDoNothing) {
  Enter(Zone("Untagged", {0, 0, 40}));
  Enter(Zone("Coin", {0, 0, 50}));
  EXPECT_FALSE(run()->isPaused);
  EXPECT_FALSE(run()->isLevelComplete);
  EXPECT_FALSE(vehicleController()->isStunt());
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(VehicleControllerTest, TheFinishSlowsTheWorldToAStopThatTheWinScreenCannotUndo) {
  Enter(Zone("Finish", {0, 0, 60}));
  EXPECT_TRUE(run()->isLevelComplete);
  EXPECT_TRUE(Debug::AnyCapturedMatches("^Level Completed$"));
  // One sample per frame, taken after the frame has run, so the first already holds the first step
  // of the slow-down.
  std::vector<float> scales;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    scales.push_back(Time::timeScale());
  }
  // It falls frame by frame and, once below 0.1, is put straight to 0.
  ASSERT_GT(scales.size(), 2u);
  EXPECT_LT(scales.front(), 1.0f);
  // Walks to the first zero. Samples of 0.6, 0.3, 0 would pass; 0.6, 0.05, 0 would not, since a
  // value under 0.1 must never be seen.
  size_t stopped = 0;
  while (stopped < scales.size() && scales[stopped] > 0) {
    EXPECT_GE(scales[stopped], 0.1f);
    if (stopped > 0) {
      EXPECT_LT(scales[stopped], scales[stopped - 1]);
    }
    ++stopped;
  }
  // Without this, a world that never stopped would leave the next loop nothing to check, and it
  // would pass.
  ASSERT_LT(stopped, scales.size());
  for (size_t i = stopped; i < scales.size(); ++i) EXPECT_EQ(scales[i], 0.0f);
  // The tween itself runs on game time, so stopping the clock also freezes the tween before its
  // end. That is why it is still there to act when the win screen restores the speed.
  EXPECT_TRUE(Tween::IsTweening(car()));  // the slow-down has not run its 0.2 s
  // The win screen sets normal speed; the slow-down's next step stops it again.
  Wait(2.5);
  EXPECT_EQ(Screen(), KTScreenName::Win);
  Frames(2);
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(VehicleControllerTest, TheFinishSlowDownRunsOutInGameTime) {
  Enter(Zone("Finish", {0, 0, 60}));
  // Each time something sets normal speed, the slow-down moves one step on.
  for (int i = 0; i < 60 && Tween::IsTweening(car()); ++i) {
    Time::timeScale(1);
    Frames(1);
  }
  EXPECT_FALSE(Tween::IsTweening(car()));
  // With the tween gone nothing pulls the scale down any more, so it has to stay at 1.
  Time::timeScale(1);
  Frames(3);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(VehicleControllerTest, AHurdleFailsTheRunOnceAndTurnsOnlyItsOwnMaterialRed) {
  auto shared = std::make_shared<Material>("Barrier");
  shared->color = Color::white;
  auto second = std::make_shared<Material>("Stripes");
  GameObject* hurdle = Zone("Hurdle", {0, 1, 8}, {6, 2, 1}, false);
  auto* renderer = hurdle->AddComponent<MeshRenderer>();
  renderer->sharedMaterials({shared, second});
  GameObject* other = Zone("Hurdle", {0, 1, 60}, {6, 2, 1}, false);
  // Shares the first hurdle's material object, so painting that object in place would turn this
  // hurdle red too.
  auto* otherRenderer = other->AddComponent<MeshRenderer>(shared);
  Launch(12);
  // Here the contact comes from the physics: the launched car runs into the hurdle at z = 8. The
  // loop gives up after 100 frames, and the assertion below then reports the miss.
  for (int i = 0; i < 100 && !vehicleController()->isLevelFailed(); ++i) Frames(1);
  ASSERT_TRUE(vehicleController()->isLevelFailed());
  // Slot 0 is red while `shared` stays white, which means the struck renderer now holds a material
  // of its own in that slot.
  EXPECT_EQ(renderer->sharedMaterialAt(0)->color, Color(1, 0, 0, 1));
  EXPECT_EQ(renderer->sharedMaterialAt(1)->color, Color::white);
  EXPECT_EQ(shared->color, Color::white);
  EXPECT_EQ(otherRenderer->sharedMaterialAt(0)->color, Color::white);
  EXPECT_EQ(body()->drag(), 7);
  // Unlike a fail zone, a crash leaves the clock running; the drag of 7 is what slows the car.
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(run()->isPaused);
  EXPECT_EQ(Count(HapticPattern::Failure), 1);
  // A second hurdle contact changes nothing.
  body()->drag(0);
  // Cleared as a marker: a second crash response would put the drag back to 7.
  Collision contact;
  contact.gameObject = other;
  vehicleController()->OnCollisionEnter(contact);
  EXPECT_EQ(otherRenderer->sharedMaterialAt(0)->color, Color::white);
  EXPECT_EQ(body()->drag(), 0);
  EXPECT_EQ(Count(HapticPattern::Failure), 1);
}

TEST_F(VehicleControllerTest, AHurdleAfterTheWinChangesNothing) {
  // Completes the run directly instead of through a finish zone; the contact that follows is built
  // by hand, so the car need not move.
  run()->LevelCompleted();
  GameObject* hurdle = Zone("Hurdle", {0, 1, 8}, {6, 2, 1}, false);
  auto* renderer = hurdle->AddComponent<MeshRenderer>(std::make_shared<Material>("Barrier"));
  Collision contact;
  contact.gameObject = hurdle;
  vehicleController()->OnCollisionEnter(contact);
  EXPECT_FALSE(vehicleController()->isLevelFailed());
  EXPECT_EQ(renderer->sharedMaterialAt(0)->color, Color::white);
  EXPECT_FALSE(run()->isPaused);
}

TEST_F(VehicleControllerTest, TheNitroPushNeedsTheTemplatesPermission) {
  // Both passes start at 2 along the nose: refused, the speed stays 2; allowed, it becomes 30. No
  // frame runs in between, so nothing but the press can change it.
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    body()->velocity(Forward() * 2.0f);
    vehicleController()->isWheelHittedToGround = allowed;
    vehicleController()->OnPressBoost();
    const float expected = allowed ? 30 : 2;
    EXPECT_NEAR(glm::length(body()->velocity()), expected, 1e-3f);
  }
}

// The push lifts the forward speed to 30 and never lowers it; what moves the
// car across or up (a stunt's climb, a slide) is left as it was.
TEST_F(VehicleControllerTest, TheNitroPushIsAFloorOnTheForwardSpeed) {
  vehicleController()->isWheelHittedToGround = true;
  const Vector3 f = Forward();
  // Builds three unit axes at right angles on the car's own heading, so each dot product below
  // reads one component. With f = (0, 0, 1), side is (1, 0, 0) and up is (0, 1, 0).
  const Vector3 side = glm::normalize(glm::cross(Vector3(0, 1, 0), f));
  const Vector3 up = glm::cross(f, side);
  struct Case {
    float forward, across, upward;
    float expectForward;
  };
  // The cases cover slow, reversing, just under, exactly at and above the floor. The last one
  // would expose a push that rescaled the whole velocity: 12, 3, 4 has length 13 and must become
  // 30, 3, 4.
  for (const Case& c : {Case{2, 0, 0, 30}, Case{-5, 0, 0, 30}, Case{29.9f, 0, 0, 30}, Case{30, 0, 0, 30},
                        Case{40.9f, 0, 0, 40.9f}, Case{44.6f, 0, 6, 44.6f}, Case{12, 3, 4, 30}}) {
    SCOPED_TRACE(testing::Message() << c.forward << " forward, " << c.across << " across, " << c.upward << " up");
    body()->velocity(f * c.forward + side * c.across + up * c.upward);
    vehicleController()->OnPressBoost();
    const Vector3 v = body()->velocity();
    EXPECT_NEAR(glm::dot(v, f), c.expectForward, 1e-3f);
    EXPECT_NEAR(glm::dot(v, side), c.across, 1e-3f);
    EXPECT_NEAR(glm::dot(v, up), c.upward, 1e-3f);
  }
}

TEST_F(VehicleControllerTest, EngineValuesComeFromTheSelectedVehicleRecord) {
  // Until then the car runs on its template's own values.
  EXPECT_EQ(carController()->maxSpeed, CarController().maxSpeed);
  vehicleController()->SetVehicleEngineProperties();
  EXPECT_EQ(carController()->maxSpeed, 140);
  EXPECT_EQ(carController()->engineTorque, 3500);
}

TEST_F(VehicleControllerTest, TheLightBarFlashesRedTwiceThenBlueTwiceEveryTwelveSteps) {
  world.headlessFrameTime(0.05);  // one flash step a frame at 20 steps a second
  VehicleController* vehicle = vehicleController();
  // Reduces the four lamps to one letter: a colour counts only when both its lamps are lit and the
  // other colour is fully dark, and any other mix gives '?'.
  auto lamps = [&] {
    const bool red = vehicle->RedLights[0]->enabled() && vehicle->RedLights[1]->enabled();
    const bool blue = vehicle->BlueLights[0]->enabled() && vehicle->BlueLights[1]->enabled();
    const bool anyRed = vehicle->RedLights[0]->enabled() || vehicle->RedLights[1]->enabled();
    const bool anyBlue = vehicle->BlueLights[0]->enabled() || vehicle->BlueLights[1]->enabled();
    if (red && !anyBlue) return 'R';
    if (blue && !anyRed) return 'B';
    return anyRed || anyBlue ? '?' : '-';
  };
  // Keyed by the bar's own step number, because SetUp has already run it to some unknown step. At
  // one step a frame, 24 frames cover the cycle of 12 twice.
  std::map<int, char> seen;
  for (int i = 0; i < 24; ++i) {
    Frames(1);
    seen[vehicle->lightNum()] = lamps();
  }
  const std::string pattern = "R-R-B-B-----";
  for (int step = 1; step <= 12; ++step) {
    // Steps count from 1 and the string from 0: steps 1 and 3 are red, 5 and 7 blue, the rest
    // dark. A step that never came up reads as a zero character and fails.
    EXPECT_EQ(seen[step], pattern[static_cast<size_t>(step - 1)]) << "step " << step;
  }
}

TEST_F(VehicleControllerTest, AnUnlitBarIsDarkAndItsSirenMuted) {
  VehicleController* vehicle = vehicleController();
  auto clip = AudioClip::Create("siren", 1, 22050, std::vector<float>(2205, 0.0f));
  vehicle->policeAudioClips = {clip};
  vehicle->activeLight = false;
  Frames(1);
  for (const auto& lamp : vehicle->RedLights) EXPECT_FALSE(lamp->enabled());
  for (const auto& lamp : vehicle->BlueLights) EXPECT_FALSE(lamp->enabled());
  EXPECT_TRUE(vehicle->policeAudioSource->mute());
  // Muted, not unloaded: the clip stays on the source, so lighting the bar again only has to lift
  // the mute.
  EXPECT_EQ(vehicle->policeAudioSource->clip(), clip);
  vehicle->activeLight = true;
  Frames(1);
  EXPECT_FALSE(vehicle->policeAudioSource->mute());
}

TEST_F(VehicleControllerTest, ReviveGoesOnWithTheNextEasyLevelFromEveryMode) {
  struct Case {
    const char* name;
    LevelRef level;
    LevelType mode;
  };
  const Case cases[] = {{"hard", levels->hardLevels[1], LevelType::HARD},
                        {"free", levels->freeLevels[0], LevelType::FREE},
                        {"easy", levels->easyLevels[1], LevelType::EASY}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data->currentGameMode = c.mode;
    Play(c.level);
    const int loads = gamePlayLoads;
    // Stopped as a fail zone leaves it, so the check for 1 below shows that reviving restarts the
    // clock.
    Time::timeScale(0);
    run()->ReviveGame();
    EXPECT_EQ(data->currentGameMode, LevelType::EASY);
    EXPECT_EQ(Time::timeScale(), 1);
    // The revived level counts as completed in its own ladder.
    if (c.level->type != LevelType::FREE) {
      const LevelsList& ladder = c.level->type == LevelType::HARD ? levels->hardLevels : levels->easyLevels;
      const int index = levels->GetLevelIndex(c.level.get());
      // Reads one past the revived level, so a case must not use the last level of its ladder.
      EXPECT_TRUE(levels->IsLevelUnlocked(ladder[index + 1].get()));
    }
    EXPECT_EQ(levels->currentSelectedLevel, levels->GetNextLevel(LevelType::EASY));
    EXPECT_EQ(levels->currentSelectedLevel->type, LevelType::EASY);
    // Lets the requested scene load happen; the count proves that it happened exactly once.
    Frames(2);
    EXPECT_EQ(gamePlayLoads, loads + 1);
    EXPECT_EQ(run()->currentLevel, levels->currentSelectedLevel);
  }
}

TEST_F(VehicleControllerTest, AFreeTriggerRevivesOnceHoweverOftenItIsEntered) {
  const int loads = gamePlayLoads;
  GameObject* free = Zone("FreeTrigger", {0, 0, 60});
  Enter(free);
  Enter(free);
  // The third request, after two entries. If each one counted, the ladder would move on past
  // easyLevels[1] and unlock easyLevels[2].
  run()->ReviveGame();
  EXPECT_TRUE(levels->IsLevelUnlocked(levels->easyLevels[1].get()));
  EXPECT_FALSE(levels->IsLevelUnlocked(levels->easyLevels[2].get()));
  EXPECT_EQ(levels->currentSelectedLevel, levels->easyLevels[1]);
  Frames(2);
  EXPECT_EQ(gamePlayLoads, loads + 1);
  EXPECT_EQ(run()->currentLevel, levels->easyLevels[1]);
}

}  // namespace
