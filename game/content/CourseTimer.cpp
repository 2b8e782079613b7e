#include "game/content/CourseTimer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/ads/AdSimulator.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "game/content/GameContent.h"
#include "game/content/GamePlayScene.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/VehicleController.h"

namespace game {

namespace {
// One fixed step a frame: the driving is the same as at 60 frames a second,
// the frame's other passes just run less often.
constexpr double kFrame = 0.02;
}  // namespace

std::string CourseTimer::Result::Describe(const std::string& course) const {
  char where[96];
  std::snprintf(where, sizeof where, " after %.0f s at (%.1f, %.1f, %.1f)", clock, at.x, at.y, at.z);
  if (replaced) return course + ": the run was replaced by another";
  if (failed) return course + ": failed" + where;
  if (!finished) return course + ": not finished" + where;
  std::snprintf(where, sizeof where, " finished at %.0f s", clock);
  return course + where;
}

bool CourseTimer::Prepare(engine::World& world, const std::filesystem::path& assets, std::string& error) {
  world.headlessFrameTime(kFrame);
  engine::AdSimulationSettings ads = engine::AdSimulationSettings::ForMode(engine::AdSimulationSettings::Mode::Off);
  ads.clock = engine::AdClock::Synchronous;
  world.Subsystem<engine::AdSimulator>().Configure(ads);
  if (!GameContent::Register(assets, error)) return false;
  // Nobody listens.
  engine::PlayerPrefs::SetFloat("SOUND_VOLUME", 0);
  engine::PlayerPrefs::SetFloat("MUSIC_VOLUME", 0);
  world.LoadScene(GameContent::kFirstScene);
  world.FlushSceneLoad();
  world.StepFrames(1);
  if (!LevelsManager::Instance()) {
    error = "the menu scene made no levels manager";
    return false;
  }
  return true;
}

CourseTimer::Result CourseTimer::Drive(engine::World& world, const LevelRef& level, LevelType type,
                                       Autopilot::Pace pace, const std::function<void()>& eachFrame) {
  Result result;
  Autopilot::Engage(true, pace);
  LevelsManager::Instance()->currentSelectedLevel = level;
  AppDataManager::Instance()->currentGameMode = type;
  world.LoadScene(GamePlayScene::kName);
  world.StepFrames(2);  // loaded at the end of the first, set up in the second
  // A revive would replace the run: the reference then reads as none.
  const engine::Ref<GameManager> run(GameManager::Instance());
  if (!run || !run->vehicle) {
    result.replaced = !run;
    return result;
  }
  // Nobody looks: drawing the frames would cost most of the time.
  for (engine::Camera* camera : engine::FindObjectsOfType<engine::Camera>(true)) camera->enabled(false);
  // A hurdle fails the run at once; a fail zone stops the world. A pause
  // (the count-in) is neither.
  auto failed = [&] {
    const VehicleController* vehicle = VehicleController::instance();
    return (vehicle && vehicle->isLevelFailed()) || engine::Time::timeScale() == 0;
  };
  // Room for any course, also a new one without a star time yet.
  const int limit = static_cast<int>((std::max(level->starsTime * 3, 300.0f) + 60) / kFrame);
  for (int frames = 0; frames < limit && run && !run->isLevelComplete && !failed(); ++frames) {
    world.StepFrames(1);
    if (eachFrame) eachFrame();
  }
  if (!run) {
    result.replaced = true;
    return result;
  }
  result.clock = run->timer;
  result.at = run->vehicle ? run->vehicle->transform()->position() : engine::Vector3(0);
  result.failed = failed() && !run->isLevelComplete;
  result.finished = run->isLevelComplete && !result.failed;
  return result;
}

float CourseTimer::StarsTime(float humanSeconds) {
  // The clock's own sum for three stars, at the clean time plus a second.
  const float slower = humanSeconds + 1;
  return static_cast<float>(static_cast<int>(slower * 90 / 100));
}

}  // namespace game
