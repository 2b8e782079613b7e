/*
 * Plays levels through GameManager and checks the set-up, the clock, stars, coins, steering,
 * sounds and both endings. Play starts a run, and the tests then step time with Wait or WaitFor
 * and read the manager, the car and the open screens. The clock feeds the stars, and stars and
 * level together set the coin reward. A win opens its screen after 2.5 real seconds and a failure
 * the revive offer after 1.5, so waits are placed just before and just after those moments. The
 * first win is final: later finishes and failures change nothing.
 */
#include <gmock/gmock.h>

#include "LevelRunWorld.h"
#include "engine/tween/Tween.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/framework/KTSoundManager.h"

using namespace engine;
using namespace game;
using runtest::LevelRunTest;

namespace {

class GameManagerTest : public LevelRunTest {
 protected:
  static bool NearlyEqual(const Vector3& a, const Vector3& b, float tolerance) {
    return glm::length(a - b) <= tolerance;
  }
  // Frames until `done` holds (at most `limit` seconds); false if it never does.
  template <typename Fn>
  bool WaitFor(Fn done, double limit) {
    // The limit is turned into a frame count at 0.02 s a frame, so 3 gives 150 frames. The
    // condition is tested before each step, so one that already holds costs no frame, and once
    // more after the last.
    for (int i = 0; i < static_cast<int>(limit / 0.02); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
};

TEST_F(GameManagerTest, SetUpBuildsTheCourseAndPutsTheVehicleOnItsStartMarker) {
  // Has to come before Play: the levels, vehicles and data that the tests use are read only after
  // this call.
  Managers();
  GameManager* run = Play(levels->easyLevels[1]);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->currentLevel, levels->easyLevels[1]);
  EXPECT_EQ(run->currentVehicle(), vehicles->vehicleList[1]);
  ASSERT_NE(run->currentLevelObject(), nullptr);
  EXPECT_EQ(run->currentLevelObject()->name(), "TestCourse");
  ASSERT_NE(car(), nullptr);
  EXPECT_TRUE(run->environment->activeSelf());
  // 0.3 above the marker, where the marker keeps the pose it was given.
  EXPECT_TRUE(NearlyEqual(run->currentPosition->transform()->position(), {0, 0.3f, 0}, 1e-4f));
  EXPECT_NEAR(car()->transform()->position().y, 0.3f, 0.02f);
  EXPECT_EQ(run->carAudioSource(), car()->transform()->Find("All Audio Sources")->gameObject());
  EXPECT_EQ(vehicleController(), car()->GetComponent<VehicleController>());
  // The first four wheels' spinners are off; a fifth listed wheel is not.
  const auto& wheels = vehicleController()->wheels;
  for (size_t i = 0; i < wheels.size(); ++i) {
    EXPECT_EQ(wheels[i]->GetComponent<ObjectRotator>()->enabled(), i >= 4) << i;
  }
  // The siren is silenced whatever the sound setting.
  EXPECT_FALSE(vehicleController()->policeAudioSource->gameObject()->activeSelf());
  // The clock's first step runs at once.
  EXPECT_EQ(run->timer, 1);
}

TEST_F(GameManagerTest, TheVehicleGrowsToTheStoredSizeOverHalfASecond) {
  Managers();
  Play(levels->easyLevels[0]);
  // Stored after Play has returned and still followed, so the size is not fixed during set-up. The
  // checks fall at 0.2 s, inside the half second of growth, and at 0.6 s, past its end.
  data->vehicleSize = 1.3f;
  Wait(0.2);
  const float part = car()->transform()->localScale().x;
  EXPECT_GT(part, 1.0f);
  EXPECT_LT(part, 1.3f);
  Wait(0.4);
  EXPECT_NEAR(car()->transform()->localScale().x, 1.3f, 1e-4f);
  EXPECT_NEAR(car()->transform()->localScale().z, 1.3f, 1e-4f);
}

TEST_F(GameManagerTest, MissingContentIsLoggedAndTheRunGoesOnWithoutIt) {
  struct Case {
    const char* name;
    const char* course;
    const char* vehicle;
    const char* logged;
    bool hasCourse;
  };
  // The first case has a valid car but no course, the second a course but no valid car. Both end
  // without a vehicle, since a car also needs a course to be placed on.
  const Case cases[] = {
      {"no course", "no_such_course", runtest::kCar, "no course named 'no_such_course'", false},
      {"no vehicle template", runtest::kCourse, "no_such_car", "no vehicle template named 'no_such_car'", true},
  };
  Managers();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Debug::ClearCapture();
    // A copy, so that changing the template name leaves the entry in the level list intact for the
    // next case.
    auto level = std::make_shared<Level>(*levels->easyLevels[0]);
    level->levelTemplate = c.course;
    // On the second pass the list holds the first case's record, which is why the template name is
    // set anew each time.
    auto record = std::make_shared<Vehicle>(*vehicles->vehicleList[0]);
    record->vehicleTemplate = c.vehicle;
    vehicles->vehicleList = {};
    vehicles->vehicleList.Add(record);
    vehicles->SetCurrentSelectedVehicle(record.get());
    GameManager* run = Play(level);
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(Debug::AnyCapturedMatches(c.logged));
    EXPECT_EQ(run->currentLevelObject() != nullptr, c.hasCourse);
    EXPECT_EQ(run->vehicle.Get(), nullptr);
    Wait(2);
    // The first step at once gives 1, and two more seconds make 3.
    EXPECT_EQ(run->timer, 3);  // the clock still runs
  }
}

TEST_F(GameManagerTest, WithoutASelectedLevelNoVehicleIsPlaced) {
  Managers();
  GameManager* run = Play(nullptr);
  EXPECT_EQ(run->currentLevelObject(), nullptr);
  EXPECT_EQ(run->vehicle.Get(), nullptr);
  EXPECT_TRUE(Debug::AnyCapturedMatches("not placed: no level is selected"));
}

TEST_F(GameManagerTest, TheClockCountsRealSecondsWhateverTheTimeScale) {
  Managers();
  for (float scale : {1.0f, 0.5f, 0.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    GameManager* run = Play(levels->easyLevels[0]);
    Wait(0.5);  // past the start's time-scale re-assertions
    Time::timeScale(scale);
    const float before = run->timer;
    Wait(10);
    // Ten at any scale: on game time, scale 0 would add nothing and scale 2 would add 20. The
    // check below shows that the clock moves in whole seconds.
    EXPECT_EQ(run->timer - before, 10);
    EXPECT_EQ(run->timer, std::floor(run->timer));
  }
}

TEST_F(GameManagerTest, TheClockStandsStillWhilePausedAndForGoodOnceWon) {
  Managers();
  GameManager* run = Play(levels->easyLevels[0]);
  run->PauseGame();
  const float paused = run->timer;
  Wait(3);
  EXPECT_EQ(run->timer, paused);
  run->ResumeGame();
  Wait(3);
  // Counting goes on from where it stood; the three seconds spent paused are not made up.
  EXPECT_EQ(run->timer, paused + 3);
  run->LevelCompleted();
  const float won = run->timer;
  Wait(5);
  EXPECT_EQ(run->timer, won);
}

TEST_F(GameManagerTest, TheStartForcesNormalSpeedFourTimesInItsFirstHalfSecond) {
  Managers();
  Play(levels->easyLevels[0]);
  int restored = 0;
  for (int i = 0; i < 30; ++i) {
    // Slowed again before each frame, so a scale of 1 afterwards means that this very frame forced
    // it. Without the reset, one forced frame would leave the scale at 1 and be counted again and
    // again.
    Time::timeScale(0.25f);
    Frames(1);
    restored += Time::timeScale() == 1.0f ? 1 : 0;
  }
  EXPECT_EQ(restored, 4);
}

TEST_F(GameManagerTest, StarsComeFromTheClockAgainstTheTargetTime) {
  Managers();
  GameManager* run = Play(levels->easyLevels[0]);
  ASSERT_EQ(run->currentLevel->starsTime, 27);
  // Against a target of 27, three stars last up to 31 s, 4 s over, and two up to 37 s, 10 s over.
  // From 38 s on it is one star, and an hour still earns that one.
  const std::pair<float, int> cases[] = {{0, 3}, {27, 3}, {30, 3}, {31, 3}, {32, 2}, {36, 2},
                                         {37, 2}, {38, 1}, {60, 1}, {3600, 1}};
  for (auto [seconds, stars] : cases) {
    // Written straight into the clock, with no frame stepped before the stars are read, so it
    // cannot tick in between.
    run->timer = seconds;
    EXPECT_EQ(run->AchievedStars(), stars) << seconds << " s";
  }
}

TEST_F(GameManagerTest, TheCoinRewardCoversItsWholeRangeAndNothingElse) {
  Managers();
  struct Case {
    const char* name;
    LevelRef level;
    float timer;  // against a target time of 27 s
    int low, high;
  };
  // The timers pick the stars by the same limits: 30 and 20 give three, 35 gives two and 40 gives
  // one.
  const Case cases[] = {
      {"first Easy, 3 stars", levels->easyLevels[0], 30, 80, 137},
      {"third Easy, 1 star", levels->easyLevels[2], 40, 160, 179},
      {"fifth Hard, 2 stars", levels->hardLevels[4], 35, 770, 848},
      {"second Hard, 3 stars", levels->hardLevels[1], 20, 330, 447},
      {"free, 1 star", levels->freeLevels[0], 40, 160, 199},
  };
  GameManager* run = Play(levels->easyLevels[0]);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Level and time are swapped on the running manager, as the reward is worked out from these
    // and needs no new course.
    run->currentLevel = c.level;
    run->timer = c.timer;
    // Starting values outside all the rewards, so that the first draw replaces both.
    int low = 1 << 30, high = -1;
    // The widest range, 330 to 447, has 118 values, so 4000 draws leave ample room for both ends
    // to turn up. Both are compared exactly, which catches a bound that is off by one.
    for (int i = 0; i < 4000; ++i) {
      const int coins = run->EarnCoins();
      low = std::min(low, coins);
      high = std::max(high, coins);
    }
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
  }
}

TEST_F(GameManagerTest, TimeTextIsHoursMinutesAndSecondsOfTwoDigitsEach) {
  // Whole days are dropped: 90000 s is 25 hours and shows as 01, and 359999 s is four days and
  // 03:59:59. 59.9996 carries over to a full minute instead of losing its fraction. A negative
  // time keeps its sign on the seconds, and a value that is not a number reads as zero.
  const std::pair<float, const char*> cases[] = {
      {0, "00:00:00"},        {75, "00:01:15"},     {3725, "01:02:05"}, {59.4f, "00:00:59"},
      {59.9996f, "00:01:00"}, {3599, "00:59:59"},   {3600, "01:00:00"}, {90000, "01:00:00"},
      {359999, "03:59:59"},   {-5, "00:00:-05"},    {std::nanf(""), "00:00:00"},
  };
  for (auto [seconds, text] : cases) EXPECT_EQ(GameManager::FormatToTimeString(seconds), text) << seconds;
  // Beyond any duration: the longest one, not a crash.
  EXPECT_EQ(GameManager::FormatToTimeString(std::numeric_limits<float>::infinity()), "00:00:00");
  // Only the length is checked: three pairs of digits and two colons make eight characters.
  EXPECT_EQ(GameManager::FormatToTimeString(3e38f).size(), 8u);
}

TEST_F(GameManagerTest, SteeringMethodsPickTheMobileModeAndOthersLeaveIt) {
  Managers();
  GameManager* run = Play(levels->easyLevels[0]);
  using Mode = MobileControllerMode;
  // The rows run in order on one shared setting. 0 and 7 expect Tilt only because the row before
  // them set it, so moving rows changes what they should expect.
  const std::pair<int, Mode> controls[] = {
      {1, Mode::TouchScreen}, {2, Mode::SteeringWheel}, {3, Mode::Tilt}, {0, Mode::Tilt}, {7, Mode::Tilt}};
  for (auto [value, mode] : controls) {
    run->VehicleControls(static_cast<VehicleControlType>(value));
    EXPECT_EQ(VehicleSettings::Get().mobileController, mode) << value;
  }
  // These indices are numbered differently from the control types above: Tilt is 1 here and 3
  // there. 4 and -1 leave the Joystick chosen by index 3.
  const std::pair<int, Mode> indices[] = {
      {0, Mode::TouchScreen}, {1, Mode::Tilt}, {2, Mode::SteeringWheel}, {3, Mode::Joystick}, {4, Mode::Joystick},
      {-1, Mode::Joystick}};
  for (auto [index, mode] : indices) {
    run->SetMobileController(index);
    EXPECT_EQ(VehicleSettings::Get().mobileController, mode) << index;
  }
}

TEST_F(GameManagerTest, TheStoredSteeringMethodIsAppliedAtSetUp) {
  Managers();
  // Stored before Play, because the set-up is what reads it.
  data->CURRENT_CONTROLS(VehicleControlType::TILT);
  Play(levels->easyLevels[0]);
  EXPECT_EQ(VehicleSettings::Get().mobileController, MobileControllerMode::Tilt);
}

TEST_F(GameManagerTest, VehicleSoundsFollowTheSoundSettingAndTheSirenStaysOff) {
  Managers();
  GameManager* run = Play(levels->easyLevels[0]);
  AudioSource* siren = vehicleController()->policeAudioSource.Get();
  // No sound manager counts as sound off.
  run->PoliceVehicleLightSetting();
  EXPECT_FALSE(run->carAudioSource()->activeSelf());
  EXPECT_FALSE(siren->enabled());
  EXPECT_FALSE(siren->gameObject()->activeSelf());
  EXPECT_TRUE(Debug::AnyCapturedMatches("^Car Audio Source= All Audio Sources$"));

  GameObject* soundObject = GameObject::Create("KTSoundManager");
  soundObject->AddComponent<AudioSource>()->playOnAwake = false;
  auto* sound = soundObject->AddComponent<KTSoundManager>();
  sound->SetSound(true);
  run->PoliceVehicleLightSetting();
  EXPECT_TRUE(run->carAudioSource()->activeSelf());
  // With sound on, the siren's component is enabled but its object stays inactive, so it still
  // cannot be heard.
  EXPECT_TRUE(siren->enabled());
  EXPECT_FALSE(siren->gameObject()->activeSelf());
}

TEST_F(GameManagerTest, AWinCelebratesThenHandsTheResultsToTheWinScreenAndRecordsTheCompletion) {
  Managers();
  GameManager* run = Play(levels->easyLevels[0]);
  Wait(0.5);
  // 30 s against the target of 27 earns three stars, which for the first Easy level means a reward
  // from 80 to 137. Both are checked on the win screen below.
  run->timer = 30;
  run->LevelCompleted();
  EXPECT_TRUE(run->isLevelComplete);
  EXPECT_TRUE(run->winingParticles->activeSelf());
  EXPECT_FALSE(run->carAudioSource()->activeSelf());
  Time::timeScale(0);  // the finish has stopped the world; the waits are real
  // 2.4 s and then 0.2 s more lie on either side of the 2.5 s delay. They pass in real time, as
  // the world is stopped.
  Wait(2.4);
  EXPECT_EQ(Screen(), KTScreenName::Hud);
  EXPECT_TRUE(winScreen->shown.empty());
  Wait(0.2);
  EXPECT_EQ(Screen(), KTScreenName::Win);
  ASSERT_EQ(winScreen->shown.size(), 1u);
  const runtest::Shown& shown = winScreen->shown[0];
  EXPECT_EQ(shown.level, levels->easyLevels[0]);
  EXPECT_EQ(shown.levelTime, 30);
  EXPECT_EQ(shown.stars, 3);
  EXPECT_GE(shown.coins, 80);
  EXPECT_LE(shown.coins, 137);
  EXPECT_TRUE(levels->IsLevelUnlocked(levels->easyLevels[1].get()));
  EXPECT_EQ(levels->GetNextLevel(LevelType::EASY), levels->easyLevels[1]);
  EXPECT_EQ(Count(HapticPattern::Success), 1);
  EXPECT_FALSE(carController()->engineRunning());
}

TEST_F(GameManagerTest, ASecondFinishIsIgnored) {
  Managers();
  GameManager* run = Play(levels->easyLevels[0]);
  // Placed 30 ahead, away from the car, so that the finish is reached only through the calls made
  // by hand.
  GameObject* finish = Zone("Finish", {0, 0, 30});
  vehicleController()->OnTriggerEnter(*finish->GetComponent<Collider>());
  Wait(1);
  vehicleController()->OnTriggerEnter(*finish->GetComponent<Collider>());
  run->LevelCompleted();
  Wait(5);
  EXPECT_EQ(winScreen->shown.size(), 1u);
  int logged = 0;
  for (const std::string& line : Debug::Captured()) logged += line.find("Level Completed") != std::string::npos;
  // Three finishes but two lines: the direct call to LevelCompleted writes one, while the repeated
  // trigger adds none.
  EXPECT_EQ(logged, 2);  // every entry writes the line
  // Completed once: the level after next is still locked.
  EXPECT_TRUE(levels->IsLevelUnlocked(levels->easyLevels[1].get()));
  EXPECT_FALSE(levels->IsLevelUnlocked(levels->easyLevels[2].get()));
  EXPECT_EQ(Count(HapticPattern::Success), 1);
}

TEST_F(GameManagerTest, AFailureAfterAWinIsIgnored) {
  Managers();
  GameManager* run = Play(levels->easyLevels[0]);
  run->LevelCompleted();
  run->LevelFailed();
  EXPECT_FALSE(run->isPaused);
  // Two seconds is past the 1.5 s of a revive offer and short of the 2.5 s of the win screen, so a
  // screen still on Hud rules out the offer.
  Wait(2);
  EXPECT_EQ(Screen(), KTScreenName::Hud);
  EXPECT_EQ(Count(HapticPattern::Failure), 0);
}

TEST_F(GameManagerTest, AFailureOpensTheReviveOfferAfterOneAndAHalfRealSeconds) {
  Managers();
  GameManager* run = Play(levels->easyLevels[0]);
  Wait(0.5);
  run->LevelFailed();
  EXPECT_TRUE(run->isPaused);
  Time::timeScale(0);
  // 1.4 s and then 1.6 s in total lie on either side of the 1.5 s delay.
  Wait(1.4);
  EXPECT_EQ(Screen(), KTScreenName::Hud);
  Wait(0.2);
  EXPECT_EQ(Screen(), KTScreenName::Revive);
  EXPECT_EQ(Count(HapticPattern::Failure), 1);
  // Every call opens it again; the screen manager keeps one on top.
  run->LevelFailed();
  Wait(2);
  EXPECT_EQ(Count(HapticPattern::Failure), 2);
  // The HUD and a single Revive, although the failure ran twice and gave two haptics.
  EXPECT_EQ(GUIManager::Instance()->navPanel().size(), 2u);
}

TEST_F(GameManagerTest, AHurdleThenTheFinishBeforeTheReviveOfferIsAWinAtTheTimeOfTheFailure) {
  Managers();
  GameManager* run = Play(levels->easyLevels[0]);
  Wait(1);
  GameObject* hurdle = Zone("Hurdle", {0, 1, 8}, {6, 2, 1}, false);
  hurdle->AddComponent<MeshRenderer>(std::make_shared<Material>("Barrier"));
  Launch(12);
  ASSERT_TRUE(WaitFor([&] { return vehicleController()->isLevelFailed(); }, 3));
  const float failedAt = Time::realtimeSinceStartup();
  const float clock = run->timer;
  EXPECT_TRUE(run->isPaused);
  EXPECT_EQ(body()->drag(), 7);
  Wait(0.5);
  // The vehicle slides on into the finish.
  GameObject* finish = Zone("Finish", car()->transform()->position(), {10, 6, 10});
  (void)finish;
  // The finish zone was built around the car, so the trigger is due almost at once and half a
  // second is enough.
  ASSERT_TRUE(WaitFor([&] { return run->isLevelComplete; }, 0.5));
  const float wonAt = Time::realtimeSinceStartup();
  // The win does not call off the offer already under way. It opens 1.5 s after the failure, and
  // the win screen follows on top of it, 2.5 s after the finish.
  ASSERT_TRUE(WaitFor([&] { return Screen() == KTScreenName::Revive; }, 2));
  EXPECT_NEAR(Time::realtimeSinceStartup() - failedAt, 1.5f, 0.03f);
  ASSERT_TRUE(WaitFor([&] { return Screen() == KTScreenName::Win; }, 3));
  EXPECT_NEAR(Time::realtimeSinceStartup() - wonAt, 2.5f, 0.03f);
  ASSERT_EQ(winScreen->shown.size(), 1u);
  // The failure paused the clock, so the time spent sliding into the finish is not added to the
  // result.
  EXPECT_EQ(winScreen->shown[0].levelTime, clock);
  EXPECT_EQ(GUIManager::Instance()->navPanel().size(), 3u);  // HUD, Revive, Win
}

TEST_F(GameManagerTest, AWinScreenWithoutItsBehaviourIsLoggedAndSkipped) {
  Managers();
  GameManager* run = Play(levels->easyLevels[0]);
  // Only the behaviour is removed, and the screen itself stays, so it can still open. The frame
  // below lets the removal take effect before the win.
  Destroy(winScreen);
  Frames(1);
  run->LevelCompleted();
  Wait(3);
  EXPECT_EQ(Screen(), KTScreenName::Win);
  EXPECT_TRUE(Debug::AnyCapturedMatches("the screen \"Win\" has no win-screen behaviour"));
  // The rest of the win still happens.
  EXPECT_TRUE(levels->IsLevelUnlocked(levels->easyLevels[1].get()));
  EXPECT_FALSE(carController()->engineRunning());
}

TEST_F(GameManagerTest, TheFinishCameraTakesTheCoursesFinishViewAndTheChaseCameraGoesOff) {
  Managers();
  GameManager* run = Play(levels->easyLevels[0]);
  run->FinishCameraActivate();
  // Read without stepping a frame, so the switch of cameras has to be complete when the call
  // returns.
  EXPECT_TRUE(NearlyEqual(run->finishCamera->transform()->position(), {0, 8, -12}, 1e-4f));
  EXPECT_TRUE(run->finishCamera->enabled());
  EXPECT_FALSE(run->chaseCamera->gameObject()->activeSelf());
}

TEST_F(GameManagerTest, CoinsAddTenEach) {
  Managers();
  GameManager* run = Play(levels->easyLevels[0]);
  run->CoinsPicked();
  run->CoinsPicked();
  EXPECT_EQ(run->collectedCoin, 20);
}

}  // namespace
