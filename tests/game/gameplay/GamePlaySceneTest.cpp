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
#include "engine/ui/Image.h"
#include "engine/ui/UiScriptCommands.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ChaseCamera.h"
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

using namespace engine;
using namespace game;

namespace {

class GamePlaySceneTest : public GameWorldTest {
 protected:
  void SetUp() override {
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
    LevelsManager::Instance()->currentSelectedLevel = LevelsManager::Instance()->easyLevels[0];
    world.LoadScene(GamePlayScene::kName);
    Frames(3);
    run = GameManager::Instance();
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(run->vehicle);
  }

  // The count-in over: the HUD shows, the run runs.
  void PastTheCountIn() {
    Seconds(4.1);
    ASSERT_EQ(GUIManager::Instance()->CURRENTSCREENNAME(), KTScreenName::Hud);
  }

  // Runs script lines (the UI commands work the screen as a finger would).
  void Script(const std::string& text) {
    ScriptRunner runner;
    runner.LoadText(text, "scene.script");
    for (int i = 0; i < 1000 && runner.Advance() == ScriptRunner::State::Running; ++i) Frames(1);
    ASSERT_EQ(runner.state(), ScriptRunner::State::Finished) << runner.failure();
  }

  GameManager* run = nullptr;
};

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
  EXPECT_GE(pivot->controller()->FindParameter("RightView"), 0);
  ASSERT_TRUE(run->finishCamera);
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
  flyBy->SetBool("Anim1", true);
  Frames(40);
  EXPECT_EQ(flyBy->currentStateName(), "Behind");
}

TEST_F(GamePlaySceneTest, TheBoostAndBrakeButtonsWorkByTouch) {
  PastTheCountIn();
  Rigidbody* body = run->vehicle->GetComponent<Rigidbody>();
  auto* car = run->vehicle->GetComponent<CarController>();
  const float drag = body->drag();
  Script("press Button_Brake\nframes 2\n");
  EXPECT_EQ(body->drag(), 7);
  Script("release Button_Brake\nframes 2\n");
  EXPECT_EQ(body->drag(), drag);

  Script("press Button_Boost\nframes 30\n");
  EXPECT_TRUE(Booster::instance()->isFillAmount);
  EXPECT_EQ(car->maxSpeed, Booster::kBoostMaxSpeed);
  EXPECT_TRUE(Camera::main()->GetComponent<FastMotionBlur>()->enabled());
  EXPECT_LT(Booster::instance()->fillNos->fillAmount(), 1.0f);
  Script("release Button_Boost\nframes 2\n");
  EXPECT_FALSE(Booster::instance()->isFillAmount);
  EXPECT_EQ(car->maxSpeed, run->currentVehicle()->engineSpeed);
  EXPECT_FALSE(Camera::main()->GetComponent<FastMotionBlur>()->enabled());
}

TEST_F(GamePlaySceneTest, TheFireworksBurstOnTheirBeatsWhileTheWorldStandsStill) {
  PastTheCountIn();
  Camera* eye = Camera::main();
  ASSERT_NE(eye, nullptr);
  const float fieldOfView = eye->fieldOfView;
  run->LevelCompleted();
  Time::timeScale(0);
  ASSERT_TRUE(run->winingParticles->activeSelf());
  std::vector<ParticleSystem*> shells;
  for (int i = 1; i <= 4; ++i) {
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
      if (t < beat - 0.02f) {
        EXPECT_EQ(shells[i]->particleCount(), 0);
      } else if (t > beat + 0.04f && t < beat + 0.9f) {
        EXPECT_GT(shells[i]->particleCount(), 30);
      }
    }
  }
  // The camera has pushed in on the finish, and goes back once the win screen hides the show.
  EXPECT_LT(eye->fieldOfView, fieldOfView - 8);
  run->winingParticles->SetActive(false);
  EXPECT_FLOAT_EQ(eye->fieldOfView, fieldOfView);
}

TEST_F(GamePlaySceneTest, AWonRunIsStoredAndPaidOnTheWinScreen) {
  PastTheCountIn();
  const Level* level = LevelsManager::Instance()->easyLevels[0].get();
  const int before = AppDataManager::Instance()->COINS();
  Seconds(2);
  run->LevelCompleted();
  Seconds(2.6);
  EXPECT_EQ(GUIManager::Instance()->CURRENTSCREENNAME(), KTScreenName::Win);
  EXPECT_FALSE(Debug::AnyCapturedMatches("has no win-screen behaviour"));
  EXPECT_GT(LevelsManager::Instance()->GetLevelTime(level), 0);
  EXPECT_GE(LevelsManager::Instance()->GetLevelStarsAchieved(level), 1);
  Seconds(1);
  EXPECT_GT(AppDataManager::Instance()->COINS(), before);
}

TEST_F(GamePlaySceneTest, OnAFreshInstallTheFirstDragRetiresTheHint) {
  AppDataManager::Instance()->CURRENT_CONTROLS(VehicleControlType::BUTTONS);
  run->VehicleControls(VehicleControlType::BUTTONS);
  PastTheCountIn();
  EXPECT_EQ(PlayerPrefs::GetInt("Drag", -1), 1);
  ASSERT_TRUE(run->dragHand->gameObject()->activeInHierarchy());
  Script("drag DragArea 300 0 0.3\n");
  EXPECT_EQ(PlayerPrefs::GetInt("Drag", -1), 0);
  EXPECT_FALSE(run->dragHand->gameObject()->activeInHierarchy());
}

}  // namespace
