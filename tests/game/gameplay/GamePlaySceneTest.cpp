// The "GamePlay" scene as the game builds it, on the real content: what the
// level run and the vehicle are wired to, and the HUD worked by touch.
#include <gmock/gmock.h>

#include "GameWorld.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ScriptRunner.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/ads/AdSimulator.h"
#include "engine/render/Camera.h"
#include "engine/store/StoreScriptCommands.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiScriptCommands.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/SteeringWheel.h"
#include "game/content/GameContent.h"
#include "game/content/GamePlayScene.h"
#include "engine/store/PlayerPrefs.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/framework/GUIManager.h"
#include "game/gameplay/Booster.h"
#include "game/gameplay/FastMotionBlur.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/VehicleController.h"
#include "game/gameplay/WinCelebration.h"
#include "game/screens/Screen_GameplayHUD.h"

using namespace engine;
using namespace game;

namespace {

// Registers the real content, opens the first scene, picks the first easy level and loads the
// gameplay scene, so each test begins during the count-in with run pointing at the scene's
// GameManager. Tests about driving or the finished HUD go through PastTheCountIn first, while the
// fly-by is looked at before it ends. Input enters as script lines, which Script plays a frame at
// a time, or as simulated touches at points CentreOf finds on the HUD. Effects are then read back
// from the car, the booster, the cameras and the managers. Hud and CentreOf search the current
// panel, so the screen being tested must already be showing.
class GamePlaySceneTest : public GameWorldTest {
 protected:
  void SetUp() override {
    // Set before the first scene loads, so both scenes run under the same ad settings.
    AdSimulationSettings ads = AdSimulationSettings::ForMode(AdSimulationSettings::Mode::Off);
    ads.clock = AdClock::Synchronous;
    world.Subsystem<AdSimulator>().Configure(ads);
    std::string error;
    ASSERT_TRUE(GameContent::Register(NITRO_SOURCE_ASSETS, error)) << error;
    ScriptRunner::RegisterCoreCommands();
    RegisterStoreScriptCommands();
    RegisterUiScriptCommands();
    world.LoadScene(GameContent::kFirstScene);
    world.FlushSceneLoad();
    Frames(1);
    // The level is chosen after the first scene is up and before the gameplay scene is asked for,
    // so the run finds its level already selected when it starts.
    LevelsManager::Instance()->currentSelectedLevel = LevelsManager::Instance()->easyLevels[0];
    world.LoadScene(GamePlayScene::kName);
    // The load is not flushed here but left to happen within these frames, so run is fetched only
    // after them.
    Frames(3);
    run = GameManager::Instance();
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(run->vehicle);
  }

  // The count-in over: the HUD shows, the run runs.
  void PastTheCountIn() {
    // Slightly over four seconds, and the screen name is checked at once: if the count-in grows
    // longer, this fails here rather than as a puzzling input failure later.
    Seconds(4.1);
    ASSERT_EQ(GUIManager::Instance()->CURRENTSCREENNAME(), KTScreenName::Hud);
  }

  // Runs script lines (the UI commands work the screen as a finger would).
  void Script(const std::string& text) {
    ScriptRunner runner;
    runner.LoadText(text, "scene.script");
    // At 60 frames a second the cap of 1000 frames is about 16.7 seconds, so a script that waits
    // longer is stopped and reported as not finished instead of hanging the test.
    for (int i = 0; i < 1000 && runner.Advance() == ScriptRunner::State::Running; ++i) Frames(1);
    ASSERT_EQ(runner.state(), ScriptRunner::State::Finished) << runner.failure();
  }

  // The HUD's element of that name, or null.
  static GameObject* Hud(const std::string& name) {
    // Inactive children are searched too, so a result other than null does not mean the element is
    // visible; callers that care check activeInHierarchy. With duplicate names the first one found
    // wins.
    for (Transform* t : GUIManager::Instance()->CURRENTPANEL()->GetComponentsInChildren<Transform>(true)) {
      if (t->gameObject()->name() == name) return t->gameObject();
    }
    return nullptr;
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap: one ending
    // at x 100 and one starting at x 100 give 100 < 100, which is false.
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
  }
  // The name must exist in the current panel, because a null from Hud would be dereferenced here.
  static Vector2 CentreOf(const std::string& name) { return RectTransform::ScreenCenterOf(Hud(name)->transform()); }

  GameManager* run = nullptr;
};

// The checks follow the clock: what holds only during the count-in is read before PastTheCountIn,
// and the two cameras are looked at on both sides of the handover.
TEST_F(GamePlaySceneTest, TheLevelRunIsWiredToTheScenesObjects) {
  // The count-in shows the fly-by; "Go" hands over to the driving camera.
  EXPECT_EQ(GUIManager::Instance()->CURRENTSCREENNAME(), KTScreenName::HudStart);
  ASSERT_TRUE(run->chaseCamera);
  EXPECT_FALSE(run->chaseCamera->isActiveAndEnabled());
  Transform* cinematic = run->currentPosition->transform()->Find("CinematicCamera");
  ASSERT_NE(cinematic, nullptr);
  EXPECT_TRUE(cinematic->gameObject()->activeSelf());
  PastTheCountIn();
  EXPECT_FALSE(cinematic->gameObject()->activeSelf());
  EXPECT_TRUE(run->chaseCamera->isActiveAndEnabled());
  ASSERT_TRUE(run->pivotCamera);
  auto* pivot = run->pivotCamera->GetComponent<Animator>();
  ASSERT_NE(pivot, nullptr);
  // FindParameter gives an index, so zero or more means the controller has RightView. The stunt
  // sets that parameter by its name, so renaming it in the content would break the swing.
  EXPECT_GE(pivot->controller()->FindParameter("RightView"), 0);
  ASSERT_TRUE(run->finishCamera);
  // The finish camera is held back by its component's enabled flag, the particles by their
  // object's active flag, so each is checked through a different call.
  EXPECT_FALSE(run->finishCamera->enabled());
  ASSERT_TRUE(run->winingParticles);
  EXPECT_FALSE(run->winingParticles->activeSelf());
  ASSERT_TRUE(run->currentPosition);
  ASSERT_TRUE(run->dragHand);
  ASSERT_TRUE(run->environment);
  EXPECT_TRUE(run->environment->activeSelf());
  EXPECT_NE(run->currentLevelObject(), nullptr);
  // The main camera carries the boost's blur, switched off until a boost.
  Camera* main = Camera::main();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->GetComponent<FastMotionBlur>(), nullptr);
  EXPECT_FALSE(main->GetComponent<FastMotionBlur>()->enabled());
  EXPECT_EQ(Booster::instance()->motionBlureCamera.Get(), main);
  EXPECT_EQ(Booster::instance()->playerCar.Get(), run->vehicle.Get());
}

TEST_F(GamePlaySceneTest, TheStuntSwingsThePivotToTheSideAndBack) {
  PastTheCountIn();
  auto* pivot = run->pivotCamera->GetComponent<Animator>();
  Transform* eye = run->pivotCamera->transform()->Find("MainCamera");
  ASSERT_NE(eye, nullptr);
  // A local position is measured from the pivot, so the car's own movement cannot pass for the
  // swing. It is taken before the swing starts, to serve as the place the camera must come back
  // to.
  const Vector3 behind = eye->localPosition();
  pivot->SetBool("RightView", true);
  Frames(30);
  EXPECT_EQ(pivot->currentStateName(), "RightSide");
  EXPECT_GT(eye->localPosition().x - behind.x, 3.0f);
  pivot->SetBool("RightView", false);
  Frames(30);
  EXPECT_EQ(pivot->currentStateName(), "Behind");
  EXPECT_NEAR(glm::length(eye->localPosition() - behind), 0, 1e-3f);
}

TEST_F(GamePlaySceneTest, TheFlyBysShotsFollowAnim2ThenAnim1) {
  // This test stays inside the count-in, since the cinematic camera is switched off when it ends.
  // The 82 frames it runs take about 1.4 seconds of the four.
  Transform* marker = run->currentPosition->transform();
  Transform* cinematic = marker->Find("CinematicCamera");
  ASSERT_NE(cinematic, nullptr);
  auto* flyBy = cinematic->GetChild(0)->gameObject()->GetComponent<Animator>();
  ASSERT_NE(flyBy, nullptr);
  Frames(2);
  EXPECT_EQ(flyBy->currentStateName(), "Wide");
  flyBy->SetBool("Anim2", true);
  Frames(40);
  EXPECT_EQ(flyBy->currentStateName(), "Side");
  // Anim2 is still true at this point, so the controller has to move on from Side with both
  // parameters set.
  flyBy->SetBool("Anim1", true);
  Frames(40);
  EXPECT_EQ(flyBy->currentStateName(), "Behind");
}

TEST_F(GamePlaySceneTest, TheBoostAndBrakeButtonsWorkByTouch) {
  PastTheCountIn();
  Rigidbody* body = run->vehicle->GetComponent<Rigidbody>();
  auto* car = run->vehicle->GetComponent<CarController>();
  // The resting drag is read from the body instead of being written in, so the release is held to
  // whatever the content gives this vehicle.
  const float drag = body->drag();
  Script("press Button_Brake\nframes 2\n");
  EXPECT_EQ(body->drag(), 7);
  Script("release Button_Brake\nframes 2\n");
  EXPECT_EQ(body->drag(), drag);

  // Each Script call has its own runner, yet the press lasts beyond it: the button stays held
  // until a later call releases it. Half a second of holding gives the gauge time to drop below
  // full.
  Script("press Button_Boost\nframes 30\n");
  EXPECT_TRUE(Booster::instance()->isFillAmount);
  EXPECT_EQ(car->maxSpeed, Booster::kBoostMaxSpeed);
  EXPECT_TRUE(Camera::main()->GetComponent<FastMotionBlur>()->enabled());
  EXPECT_LT(Booster::instance()->fillNos->fillAmount(), 1.0f);
  Script("release Button_Boost\nframes 2\n");
  EXPECT_FALSE(Booster::instance()->isFillAmount);
  // Letting go must bring back the current vehicle's own engine speed, so this would catch a boost
  // limit left behind on the car.
  EXPECT_EQ(car->maxSpeed, run->currentVehicle()->engineSpeed);
  EXPECT_FALSE(Camera::main()->GetComponent<FastMotionBlur>()->enabled());
}

TEST_F(GamePlaySceneTest, TheFireworksBurstOnTheirBeatsWhileTheWorldStandsStill) {
  PastTheCountIn();
  Camera* eye = Camera::main();
  ASSERT_NE(eye, nullptr);
  // Read before LevelCompleted, because the celebration narrows the field of view from then on.
  const float fieldOfView = eye->fieldOfView;
  run->LevelCompleted();
  // With the time scale at zero, scaled time no longer advances, so the shells can burst only
  // because they run on unscaled time, which is checked for each of them below.
  Time::timeScale(0);
  ASSERT_TRUE(run->winingParticles->activeSelf());
  std::vector<ParticleSystem*> shells;
  for (int i = 1; i <= 4; ++i) {
    // The objects are numbered from 1 but kBursts from 0, so Firework1 belongs to kBursts[0]. A
    // shell added to the scene needs a beat at the matching place.
    Transform* shell = run->winingParticles->transform()->Find("Firework" + std::to_string(i));
    ASSERT_NE(shell, nullptr) << i;
    shells.push_back(shell->GetComponent<ParticleSystem>());
    ASSERT_NE(shells.back(), nullptr);
    EXPECT_TRUE(shells.back()->useUnscaledTime);
  }
  // Each shell bursts on the beat of its fireworks sound, and not before.
  for (int frame = 1; frame <= 90; ++frame) {
    Frames(1);
    const float t = static_cast<float>(frame) / 60;
    for (size_t i = 0; i < shells.size(); ++i) {
      const float beat = WinCelebration::kBursts[i];
      SCOPED_TRACE("shell " + std::to_string(i + 1) + " at " + std::to_string(t) + " s");
      // The time around the burst is left unchecked, to allow for frame steps of about 0.017 s.
      // For a beat at 0.5 s, a shell must be empty before 0.48 s and hold over 30 particles
      // between 0.54 s and 1.4 s.
      if (t < beat - 0.02f) {
        EXPECT_EQ(shells[i]->particleCount(), 0);
      } else if (t > beat + 0.04f && t < beat + 0.9f) {
        EXPECT_GT(shells[i]->particleCount(), 30);
      }
    }
  }
  // The camera has pushed in on the finish, and goes back once the win screen hides the show.
  EXPECT_LT(eye->fieldOfView, fieldOfView - 8);
  // No frame runs between this call and the check, so hiding the show must itself restore the
  // field of view, not a later update.
  run->winingParticles->SetActive(false);
  EXPECT_FLOAT_EQ(eye->fieldOfView, fieldOfView);
}

TEST_F(GamePlaySceneTest, AWonRunIsStoredAndPaidOnTheWinScreen) {
  PastTheCountIn();
  const Level* level = LevelsManager::Instance()->easyLevels[0].get();
  const int before = AppDataManager::Instance()->COINS();
  // Two seconds on the road give the run a time to store, which must later read as more than zero.
  Seconds(2);
  run->LevelCompleted();
  Seconds(2.6);
  EXPECT_EQ(GUIManager::Instance()->CURRENTSCREENNAME(), KTScreenName::Win);
  EXPECT_FALSE(Debug::AnyCapturedMatches("has no win-screen behaviour"));
  EXPECT_GT(LevelsManager::Instance()->GetLevelTime(level), 0);
  EXPECT_GE(LevelsManager::Instance()->GetLevelStarsAchieved(level), 1);
  // The coins are compared a second after the win screen is up, later than the stored time and
  // stars, and against the earlier balance, so any starting amount will do.
  Seconds(1);
  EXPECT_GT(AppDataManager::Instance()->COINS(), before);
}

TEST_F(GamePlaySceneTest, OnAFreshInstallTheFirstDragRetiresTheHint) {
  // The method is both stored and applied to the running level, and before the count-in ends, so
  // the hint is decided with the buttons in use.
  AppDataManager::Instance()->CURRENT_CONTROLS(VehicleControlType::BUTTONS);
  run->VehicleControls(VehicleControlType::BUTTONS);
  PastTheCountIn();
  // The default of -1 tells a key that was never written from a stored 0 or 1.
  EXPECT_EQ(PlayerPrefs::GetInt("Drag", -1), 1);
  ASSERT_TRUE(run->dragHand->gameObject()->activeInHierarchy());
  Script("drag DragArea 300 0 0.3\n");
  EXPECT_EQ(PlayerPrefs::GetInt("Drag", -1), 0);
  EXPECT_FALSE(run->dragHand->gameObject()->activeInHierarchy());
}

TEST_F(GamePlaySceneTest, APressedControlLightsUpAndShrinksUntilItsFingerLifts) {
  // Each control is paired with a method under which it is on screen, as the test requires it to
  // be active before touching it.
  const struct {
    const char* name;
    VehicleControlType method;
  } controls[] = {{"Pedal_Gas", VehicleControlType::BUTTONS},    {"Pedal_Reverse", VehicleControlType::BUTTONS},
                  {"Pedal_Left", VehicleControlType::BUTTONS},   {"Pedal_Right", VehicleControlType::BUTTONS},
                  {"Button_Brake", VehicleControlType::TILT},    {"Button_Boost", VehicleControlType::TILT},
                  {"SteeringWheel", VehicleControlType::STEERING}};
  PastTheCountIn();
  // Every control uses two finger ids and the count then moves on by two: 1 and 2 for the first, 3
  // and 4 for the next. No id is used again for another control.
  int finger = 1;
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    run->VehicleControls(c.method);
    Frames(2);
    GameObject* control = Hud(c.name);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->activeInHierarchy());
    auto* button = control->GetComponent<Button>();
    ASSERT_NE(button, nullptr) << "nothing shows the press";
    auto* face = control->GetComponent<Image>();
    // Taken before any touch, as the colour the control must return to exactly after the last
    // finger lifts.
    const Color rest = face->tint();
    EXPECT_LT(rest.r, 0.9f) << "at rest it looks the same as pressed";
    const Vector2 at = CentreOf(c.name);

    Input::SimulateTouch(finger, at, TouchPhase::Began);
    // A third of a second lets the tint and the scale reach their final values, which are compared
    // exactly or nearly so.
    Frames(20);
    EXPECT_EQ(face->tint(), button->colors.pressedColor);
    EXPECT_GT(face->tint().r, rest.r);
    EXPECT_NEAR(control->transform()->localScale().x, button->pressedScale, 1e-4f);
    EXPECT_LT(button->pressedScale, 1.0f);

    // A second finger on it, then the first lifts: still held.
    Input::SimulateTouch(finger + 1, at, TouchPhase::Began);
    Frames(1);
    Input::SimulateTouch(finger, at, TouchPhase::Ended);
    Frames(20);
    EXPECT_EQ(face->tint(), button->colors.pressedColor);

    Input::SimulateTouch(finger + 1, at, TouchPhase::Ended);
    Frames(30);
    EXPECT_EQ(face->tint(), rest);
    EXPECT_NEAR(control->transform()->localScale().x, 1.0f, 1e-4f);
    finger += 2;
  }
}

TEST_F(GamePlaySceneTest, TheWheelShowsTheTurnTheCarSteersWith) {
  run->VehicleControls(VehicleControlType::STEERING);
  PastTheCountIn();
  auto* wheel = Hud("SteeringWheel")->GetComponent<SteeringWheel>();
  auto* car = run->vehicle->GetComponent<CarController>();
  const Vector2 centre = CentreOf("SteeringWheel");
  // The finger circles at 0.35 of the width, inside the rim, which lies at 0.5.
  const float r = RectTransform::ScreenRectOf(wheel->transform()).width * 0.35f;
  // From the top of the wheel round to each angle, clockwise (+) or not.
  for (const float turn : {60.0f, 150.0f, -90.0f, 400.0f}) {
    SCOPED_TRACE(turn);
    Input::SimulateTouch(1, centre + Vector2(0, r), TouchPhase::Began);
    Frames(1);
    const int steps = static_cast<int>(std::fabs(turn) / 10);
    for (int i = 1; i <= steps; ++i) {
      // Angles run anticlockwise from the right with y upward, so the top is 90 degrees and a
      // right turn subtracts. At step 6 of turn 60 the finger is at 30 degrees; at step 9 of turn
      // -90 it is at 180, the left side. The 400 case ends where a turn of 40 would, so the wheel
      // has to add up the small moves to tell them apart.
      const float a = (90.0f - std::copysign(10.0f * static_cast<float>(i), turn)) * 3.14159265f / 180.0f;
      Input::SimulateTouch(1, centre + Vector2(std::cos(a), std::sin(a)) * r, TouchPhase::Moved);
      Frames(1);
    }
    Frames(3);
    const float steer = MobileControls::Active()->Read().steer;
    // A turn beyond maximumAngle counts as full lock, hence the clamp to one either way.
    EXPECT_NEAR(steer, std::clamp(turn / wheel->maximumAngle, -1.0f, 1.0f), 0.02f);
    EXPECT_NEAR(car->input.steer, steer, 1e-5f);
    // The picture turns as far, clockwise on the screen for a right turn.
    float shown = -wheel->transform()->localEulerAngles().z;
    while (shown < -180) shown += 360;
    while (shown > 180) shown -= 360;
    // Brought into the same half-turn range as the shown angle, so 270 is compared as -90. Only
    // the upper side needs wrapping, because the one left turn here is no more than 90 degrees.
    float expected = steer * wheel->maximumAngle;
    while (expected > 180) expected -= 360;
    EXPECT_NEAR(shown, expected, 1.0f);
    Input::SimulateTouch(1, centre, TouchPhase::Ended);
    // The wheel must be back at exactly zero before the next pass, since each turn is measured
    // from rest.
    Seconds(1.5);
    EXPECT_EQ(wheel->angle(), 0.0f);
  }
}

TEST_F(GamePlaySceneTest, TheSpeedReadoutShowsWholeKilometresAnHour) {
  // Readings go to the nearest whole number with halves upward: 99.5 shows 100 and 142.3 shows
  // 142. Anything too large stops at 999, and a negative speed or NaN shows 0.
  const struct {
    float kmh;
    int shown;
  } readings[] = {{0, 0},          {0.49f, 0},       {0.5f, 1},   {99.5f, 100},  {142.3f, 142},
                  {250.7f, 251},   {5000, 999},      {-3, 0},     {std::nanf(""), 0}};
  for (const auto& r : readings) EXPECT_EQ(Screen_GameplayHUD::SpeedShown(r.kmh), r.shown) << r.kmh;

  PastTheCountIn();
  auto* screen = GUIManager::Instance()->CURRENTPANEL()->GetComponent<Screen_GameplayHUD>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->text_speed);
  EXPECT_EQ(screen->text_speed->text(), "0");
  Script("press Pedal_Gas\nwait 3\n");
  auto* car = run->vehicle->GetComponent<CarController>();
  EXPECT_GT(car->speed(), 20.0f);
  // The text is compared with the speed as it stands now, so the readout must have been refreshed
  // on the latest frame. The check above rules out a match on a readout stuck at 0.
  EXPECT_EQ(screen->text_speed->text(), std::to_string(Screen_GameplayHUD::SpeedShown(car->speed())));
  Script("release Pedal_Gas\n");
}

TEST_F(GamePlaySceneTest, TheHudsPiecesNeverOverlapStayUncoveredAndEveryControlIsBigAndInThumbsReach) {
  // With what a phone's notch, rounded corners and home bar cover.
  const struct {
    const char* name;
    int width, height;
    Screen::Insets covered;
  } screens[] = {{"20:9", 2400, 1080, {132, 0, 132, 63}},
                 {"16:9", 1280, 720, {}},
                 {"4:3", 2048, 1536, {0, 0, 0, 40}},
                 {"portrait", 1080, 2340, {0, 132, 0, 63}}};
  PastTheCountIn();
  Seconds(1);  // the start message has gone
  GameObject* panel = GUIManager::Instance()->CURRENTPANEL();
  for (const auto& s : screens) {
    // Resolution and insets both have to be set before the safe area is read, and the frames run
    // further down let the layout follow them.
    Screen::SetResolution(s.width, s.height);
    Screen::SetSafeAreaInsets(s.covered);
    const Screen::Area safe = Screen::safeArea();
    for (const VehicleControlType method :
         {VehicleControlType::BUTTONS, VehicleControlType::STEERING, VehicleControlType::TILT}) {
      SCOPED_TRACE(std::string(s.name) + " controls " + std::to_string(static_cast<int>(method)));
      // Each method puts its own set of controls on the HUD, so each screen shape is tried with
      // all three.
      run->VehicleControls(method);
      Frames(2);
      // Screen pixels per unit of the HUD's own layout.
      const float units = RectTransform::ScreenRectOf(panel->transform()).width /
                          RectTransform::LocalRectOf(panel->transform()).width;
      // Each piece with everything it draws; the drag area lies under them all.
      std::vector<Transform*> all = panel->transform()->children();
      // SafeArea is only a container: its children are judged as pieces of their own, and it is
      // skipped itself, or it would overlap everything inside it.
      Transform* safeArea = panel->transform()->Find("SafeArea");
      ASSERT_NE(safeArea, nullptr);
      all.insert(all.end(), safeArea->children().begin(), safeArea->children().end());
      std::vector<std::pair<std::string, Rect>> pieces;
      for (Transform* child : all) {
        GameObject* piece = child->gameObject();
        if (!piece->activeInHierarchy() || piece->name() == "DragArea" || child == safeArea) continue;
        Rect r = RectTransform::ScreenRectOf(child);
        // The rectangle grows to take in every active part, so a label or icon that sticks out of
        // its parent counts for both the screen edge and the overlap checks.
        for (RectTransform* part : piece->GetComponentsInChildren<RectTransform>()) {
          r = Rect::MinMax(glm::min(r.min(), part->ScreenRect().min()), glm::max(r.max(), part->ScreenRect().max()));
        }
        // Half a pixel of slack absorbs rounding in the layout.
        EXPECT_GE(r.xMin(), safe.x - 0.5f) << piece->name();
        EXPECT_GE(r.yMin(), safe.y - 0.5f) << piece->name();
        EXPECT_LE(r.xMax(), safe.x + safe.width + 0.5f) << piece->name();
        EXPECT_LE(r.yMax(), safe.y + safe.height + 0.5f) << piece->name();
        pieces.emplace_back(piece->name(), r);
      }
      for (size_t i = 0; i < pieces.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a piece with itself.
        for (size_t j = i + 1; j < pieces.size(); ++j) {
          EXPECT_FALSE(Overlap(pieces[i].second, pieces[j].second)) << pieces[i].first << " and " << pieces[j].first;
        }
      }
      // What a thumb works: at least 150 units each way, and within a
      // thumb's sweep of a lower corner.
      int controls = 0;
      for (Button* b : panel->GetComponentsInChildren<Button>()) {
        // The pause button is exempt from the size and reach rules, though it was still checked
        // above as a piece.
        if (!b->gameObject()->activeInHierarchy() || b->gameObject()->name() == "Button_Pause") continue;
        ++controls;
        const Rect r = b->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GE(r.width / units, 150.0f) << b->gameObject()->name();
        EXPECT_GE(r.height / units, 150.0f) << b->gameObject()->name();
        const Vector2 c = r.center() / units;
        // Distance to the nearer side, so either thumb will do. On a view 1920 units wide, a
        // centre at x 1700, y 300 is 220 from the right edge and about 372 from the corner, well
        // within 750.
        const float fromSide = std::min(c.x, static_cast<float>(s.width) / units - c.x);
        EXPECT_LE(glm::length(Vector2(fromSide, c.y)), 750.0f) << b->gameObject()->name();
      }
      // Without a minimum count, the loop above would pass on a HUD that had lost its buttons.
      EXPECT_GE(controls, method == VehicleControlType::BUTTONS ? 6 : method == VehicleControlType::STEERING ? 5 : 4);
    }
  }
}

}  // namespace
