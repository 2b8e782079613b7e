#include "game/content/MainMenuScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ads/AdUnitSdk.h"
#include "engine/ui/Canvas.h"
#include "engine/layout/LayoutLibrary.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/KTAdUnitsImplementation.h"
#include "game/ads/KTAdsManager.h"
#include "game/ads/KTPlacementsImplementation.h"
#include "game/content/GarageDisplay.h"
#include "game/data/AppDataManager.h"
#include "game/data/AvatarManager.h"
#include "game/data/GameCatalogue.h"
#include "game/data/LevelsManager.h"
#include "game/data/VehiclesManager.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTMusicManager.h"
#include "game/framework/KTRateManager.h"
#include "game/framework/KTSoundManager.h"
#include "game/framework/KTVibrationsManager.h"
#include "game/framework/SoundCatalogue.h"
#include "game/screens/Screen_Garage.h"

namespace game {

using engine::GameObject;


void MainMenuScene::Build() {
  GameObject* managers = GameObject::Create("AppDataManager");
  managers->AddComponent<AppDataManager>();

  const SoundCatalogue& audio = SoundCatalogue::Current();
  GameObject* sound = GameObject::Create("KTSoundManager");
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
  levels->easyLevels = catalogue.easyLevels;
  levels->hardLevels = catalogue.hardLevels;
  levels->freeLevels = catalogue.freeLevels;
  GameObject::Create("VehiclesManager")->AddComponent<VehiclesManager>()->vehicleList = catalogue.vehicleList;
  GameObject::Create("AvatarManager")->AddComponent<AvatarManager>()->avatars = catalogue.avatars;

  // The adverts: the manager and its two networks, with the identifiers the
  // simulated networks know this game by.
  GameObject* ads = GameObject::Create("KTAdsManager");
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

  // The garage's stage, drawn behind the canvas while the garage shows.
  const GarageDisplay::Built display = GarageDisplay::Build();

  // The screens, then the bars over the full-screen ones, then the
  // overlays over the bars (their dim covers them too).
  GameObject* canvas = GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::Transform* ui = canvas->transform();
  engine::LayoutLibrary::Build("MainMenu/Screen_Main", ui);
  if (GameObject* garage = engine::LayoutLibrary::Build("MainMenu/Screen_Garage", ui)) {
    auto* screen = garage->GetComponent<Screen_Garage>();
    screen->vehicleParent = engine::Ref<engine::Transform>(display.vehicleSpot);
    screen->garageDisplay = engine::Ref<GameObject>(display.root);
  }
  engine::LayoutLibrary::Build("MainMenu/Screen_ModeSelect", ui);
  engine::LayoutLibrary::Build("MainMenu/Screen_LevelSelect", ui);
  engine::LayoutLibrary::Build("Common/TopBar", ui);
  engine::LayoutLibrary::Build("Common/BottomBar", ui);
  engine::LayoutLibrary::Build("MainMenu/UI_AvatarSelection", ui);
  engine::LayoutLibrary::Build("MainMenu/Screen_Settings", ui);
  engine::LayoutLibrary::Build("Common/Screen_RatingPopUp", ui);
  engine::LayoutLibrary::Build("Common/Screen_GameLoader", ui);

  GameObject::Create("GUIManager")->AddComponent<GUIManager>();
}

}  // namespace game
