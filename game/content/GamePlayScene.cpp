#include "game/content/GamePlayScene.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/layout/LayoutLibrary.h"
#include "engine/ui/RectTransform.h"
#include "game/content/GamePlayCameras.h"
#include "game/content/GamePlayEnvironment.h"
#include "game/content/GamePlayHud.h"
#include "game/screens/Screen_HudStart.h"
#include "game/content/course/Course.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/framework/GUIManager.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/GameManager.h"

namespace game {

using engine::GameObject;
using engine::RectTransform;

namespace {

// Parts of a shared layout this scene goes without, by path from its root.
void HideParts(GameObject* panel, std::initializer_list<const char*> paths) {
  for (const char* path : paths) {
    if (engine::Transform* part = panel->transform()->Find(path)) {
      part->gameObject()->SetActive(false);
    } else {
      engine::Debug::LogWarning(std::string("GamePlay: '") + panel->name() + "' has no part '" + path + "' to hide");
    }
  }
}

}  // namespace

void GamePlayScene::Build() {
  // First, so its set-up has built the course and the vehicle before the
  // HUD's buttons look for them.
  auto* run = GameObject::Create("GameManager")->AddComponent<GameManager>();
  // Before the vehicle, so its input reaches the car in the same step.
  auto* autopilot = GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  autopilot->courseLine = [] {
    std::vector<Autopilot::Waypoint> line;
    GameManager* current = GameManager::Instance();
    GameObject* course = current ? current->currentLevelObject() : nullptr;
    if (const Course* built = course ? course->GetComponent<Course>() : nullptr) {
      for (const Course::Waypoint& w : built->WorldWaypoints()) line.push_back({w.position, w.speed});
    }
    return line;
  };

  GameObject* marker = GameObject::Create("CurrentPosition");
  GameObject* cinematic = GamePlayCameras::BuildCinematicCamera(marker->transform());
  const GamePlayCameras cameras = GamePlayCameras::Build();
  run->chaseCamera = engine::Ref<engine::ChaseCamera>(cameras.chase);
  run->pivotCamera = engine::Ref<GameObject>(cameras.pivot);
  run->winingParticles = engine::Ref<GameObject>(cameras.particles);
  run->finishCamera = engine::Ref<engine::Camera>(cameras.finish);
  run->currentPosition = engine::Ref<GameObject>(marker);
  run->environment = engine::Ref<GameObject>(GamePlayEnvironment::Build());

  GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
  canvas->AddComponent<engine::Canvas>();
  GamePlayHud::Build(canvas->transform(), *run, cameras);
  // The count-in first: the screen manager shows it at the start.
  if (GameObject* start = engine::LayoutLibrary::Build("GamePlay/Screen_HudStart", canvas->transform())) {
    auto* countIn = start->GetComponent<Screen_HudStart>();
    countIn->driveCamera = engine::Ref<GameObject>(cameras.chase->gameObject());
    countIn->cinematicCamera = engine::Ref<GameObject>(cinematic);
  }
  for (const char* screen : {"GamePlay/Screen_Pause", "GamePlay/Screen_LevelWin", "GamePlay/Screen_Revive",
                             "GamePlay/Screen_LevelFailed"}) {
    engine::LayoutLibrary::Build(screen, canvas->transform());
  }
  // The pause screen opens the menu's settings screen over the run.
  if (engine::LayoutLibrary::Find("MainMenu/Screen_Settings")) {
    engine::LayoutLibrary::Build("MainMenu/Screen_Settings", canvas->transform());
  }
  // The menu's bars, over the screens; the count-in and the HUD hide them.
  // Avatars are chosen in the menu only: a run has no avatar screen. The
  // run's screens keep their buttons along the bottom edge, so the bottom
  // bar is its corner button alone (the top bar has the settings).
  engine::LayoutLibrary::Build("Common/TopBar", canvas->transform(),
                               [](GameObject* bar) { HideParts(bar, {"Bar/Right/Button_Avatar"}); });
  engine::LayoutLibrary::Build("Common/BottomBar", canvas->transform(),
                               [](GameObject* bar) { HideParts(bar, {"Bar/Strip", "Bar/Button_Settings"}); });
  // The win screen opens it after the second won run.
  engine::LayoutLibrary::Build("Common/Screen_RatingPopUp", canvas->transform());
  // Behind the interstitials of next level, restart and home.
  engine::LayoutLibrary::Build("Common/Screen_GameLoader", canvas->transform());
  GameObject::Create("GUIManager")->AddComponent<GUIManager>();
}

bool GamePlayScene::Play(const LevelRef& level, LevelType mode) {
  LevelsManager* levels = LevelsManager::Instance();
  AppDataManager* data = AppDataManager::Instance();
  if (!levels || !data || !level) {
    engine::Debug::LogError(std::string("Play: ") + (!level ? "no level to play" : "the menu's managers are missing") +
                            "; staying here");
    return false;
  }
  levels->currentSelectedLevel = level;
  data->currentGameMode = mode;
  engine::Debug::Log("Playing '" + level->levelTemplate + "'");
  engine::SceneManager::LoadScene(kName);
  return true;
}

}  // namespace game
