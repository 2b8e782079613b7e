/*
 * Puts together the menu scene: first the managers that hold the game's data, sound and adverts,
 * then the canvas with its panels, and the screen manager last. The catalogues supply the sounds,
 * levels, vehicles and avatars, which are handed to the managers here. The main panel is a plain
 * title with a play button. Pressing it takes a level from LevelsManager and passes it to
 * GamePlayScene::Play, which stores the choice in the managers and loads the gameplay scene.
 */
#include "game/content/MainMenuScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ads/AdUnitSdk.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutLibrary.h"
#include "game/ads/KTAdUnitsImplementation.h"
#include "game/ads/KTAdsManager.h"
#include "game/ads/KTPlacementsImplementation.h"
#include "game/content/GamePlayScene.h"
#include "game/content/SceneUi.h"
#include "game/data/AppDataManager.h"
#include "game/data/AvatarManager.h"
#include "game/data/GameCatalogue.h"
#include "game/data/LevelsManager.h"
#include "game/data/VehiclesManager.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTMusicManager.h"
#include "game/framework/KTRateManager.h"
#include "game/framework/KTScreen.h"
#include "game/framework/KTSoundManager.h"
#include "game/framework/KTVibrationsManager.h"
#include "game/framework/SoundCatalogue.h"

namespace game {

using engine::GameObject;

namespace {

// Until the menu's own screens are there: the game's name and a way into
// the next Easy level, so a player who starts the game can play.
void BuildMenuStandIn(engine::Transform* panel) {
  GameObject* back = SceneUi::Stretched("Background", panel, engine::Color(0.16f, 0.42f, 0.72f, 1));
  const engine::Color titleBand(0.05f, 0.08f, 0.14f, 0.55f);
  // Title and button are both placed from the centre of the screen, the title 220 above it and the
  // button 160 below.
  GameObject* title = SceneUi::Element("Title", back->transform(), {0.5f, 0.5f}, {0, 220}, {1300, 240}, &titleBand);
  SceneUi::Label(title, "NITRO RAMPS", 150);
  SceneUi::LabelledButton("Button_Play", back->transform(), {0.5f, 0.5f}, {0, -160}, {520, 170},
                          engine::Color(0.95f, 0.45f, 0.1f, 1), "PLAY", [] {
                            // Looked up at the press rather than when the button is built, so the
                            // callback holds no pointer to a manager. Without one the press does
                            // nothing.
                            LevelsManager* levels = LevelsManager::Instance();
                            if (!levels) return;
                            LevelRef level = levels->GetNextLevel(LevelType::EASY);
                            // GetNextLevel may give no level; the first easy one is played then,
                            // since Play refuses an empty level.
                            if (!level) level = levels->easyLevels[0];
                            GamePlayScene::Play(level, LevelType::EASY);
                          });
}

}  // namespace

void MainMenuScene::Build() {
  // GamePlayScene::Play needs this manager and LevelsManager below. If either is missing it logs
  // an error and stays in the current scene.
  GameObject* managers = GameObject::Create("AppDataManager");
  managers->AddComponent<AppDataManager>();

  const SoundCatalogue& audio = SoundCatalogue::Current();
  GameObject* sound = GameObject::Create("KTSoundManager");
  // Kept quiet at the start, unlike the music source below, which begins by itself and loops.
  sound->AddComponent<engine::AudioSource>()->playOnAwake = false;
  sound->AddComponent<KTSoundManager>()->sounds = audio.sounds;
  // The manager goes first: it sets the stored volume before the source
  // starts the music, so a muted player never hears its first moments.
  GameObject* music = GameObject::Create("KTMusicManager");
  music->AddComponent<KTMusicManager>();
  music->AddComponent<engine::AudioSource>(audio.music, /*playOnAwake=*/true, /*loop=*/true);
  GameObject::Create("KTRateManager")->AddComponent<KTRateManager>();
  GameObject::Create("KTVibrationsManager")->AddComponent<KTVibrationsManager>();

  const GameCatalogue& catalogue = GameCatalogue::Current();
  auto* levels = GameObject::Create("LevelsManager")->AddComponent<LevelsManager>();
  // The three lists stay apart because levels are picked by mode: the play button draws on the
  // easy ones alone.
  levels->easyLevels = catalogue.easyLevels;
  levels->hardLevels = catalogue.hardLevels;
  levels->freeLevels = catalogue.freeLevels;
  GameObject::Create("VehiclesManager")->AddComponent<VehiclesManager>()->vehicleList = catalogue.vehicleList;
  GameObject::Create("AvatarManager")->AddComponent<AvatarManager>()->avatars = catalogue.avatars;

  // The adverts: the manager and its two networks, with the identifiers the
  // simulated networks know this game by.
  GameObject* ads = GameObject::Create("KTAdsManager");
  // The manager and both networks share this one object. Only the Android identifiers are filled
  // in.
  ads->AddComponent<KTAdsManager>();
  auto* adUnits = ads->AddComponent<KTAdUnitsImplementation>();
  adUnits->appIDAndroid = "nitro-ramps-app";
  adUnits->bannerIDAndroid = "nitro-ramps-banner";
  adUnits->bannerPositionAndroid = engine::AdPosition::Bottom;
  adUnits->interstitialIDAndroid = "nitro-ramps-interstitial";
  adUnits->rewardedVideoIDAndroid = "nitro-ramps-rewarded";
  adUnits->TEST_DEVICE_IDS = {engine::AdUnitSdk::kSimulatorDeviceId};
  auto* placements = ads->AddComponent<KTPlacementsImplementation>();
  placements->ANDROIDID = "nitro-ramps-game";
  placements->TEST_MODE = true;

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  GameObject* mainPanel = GameObject::Create("MainMenu", canvas->transform());
  auto* screen = mainPanel->AddComponent<KTScreen>();
  screen->screenName = KTScreenName::Main;
  screen->fullScreen = true;
  // Marks the panel the screen manager shows at the start. The pop-up and the loader below are
  // built without such a mark here.
  screen->firstScreen = true;
  BuildMenuStandIn(mainPanel->transform());
  // Built after the main panel so that they lie over it. Both come from the layouts shared with
  // the gameplay scene, so a change to those files shows in both scenes.
  engine::LayoutLibrary::Build("Common/Screen_RatingPopUp", canvas->transform());
  engine::LayoutLibrary::Build("Common/Screen_GameLoader", canvas->transform());

  // Comes last, as in the gameplay scene, when all the screens it manages are already under the
  // canvas. Add new screens above this line.
  GameObject::Create("GUIManager")->AddComponent<GUIManager>();
}

}  // namespace game
