/*
 * Gives advert tests a running scene in which taps and simulated adverts meet the game's own
 * screens. Build() sets up the simulation and layouts, registers the scene, loads it and runs a
 * frame; the helpers and the component pointers are of use only after that. The components belong
 * to the scene, and the pointers here merely refer to them.
 */
#pragma once
// The menu scene's advert set-up over the simulated networks: a main screen,
// the loader screen, the screen manager and the ads object with the manager
// and both real adapters, configured as the game configures them.
#include <algorithm>

#include "GameWorld.h"
#include "engine/platform/ads/AdSimulatorWorld.h"  // tests/engine/platform/ads
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/ads/KTAdUnitsImplementation.h"
#include "game/ads/KTAdsManager.h"
#include "game/ads/KTPlacementsImplementation.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTScreen.h"
#include "game/screens/Screen_GameLoader.h"

class AdsSceneWorld : public AdSimulatorWorld {
 protected:
  void Build(const engine::AdSimulationSettings& settings = Fixed(1.0)) {
    Simulate(settings);
    LoadShippedLayouts();
    // Runs when the scene loads and captures this, so each load points the members at the new
    // components.
    world.RegisterScene("Ads", [this] {
      using namespace game;
      engine::GameObject* canvas = engine::GameObject::Create("Canvas");
      canvas->AddComponent<engine::Canvas>();
      auto* screen = engine::GameObject::Create("MainMenu", canvas->transform())->AddComponent<KTScreen>();
      screen->screenName = KTScreenName::Main;
      screen->fullScreen = true;
      screen->firstScreen = true;
      engine::LayoutLibrary::Build("Common/Screen_GameLoader", canvas->transform());
      engine::GameObject::Create("GUIManager")->AddComponent<GUIManager>();

      engine::GameObject* ads = engine::GameObject::Create("KTAdsManager");
      manager = ads->AddComponent<KTAdsManager>();
      adUnits = ads->AddComponent<KTAdUnitsImplementation>();
      adUnits->bannerIDAndroid = "banner";
      adUnits->bannerPositionAndroid = engine::AdPosition::Bottom;
      adUnits->interstitialIDAndroid = "interstitial";
      adUnits->rewardedVideoIDAndroid = "rewarded";
      // Copied here, so a test must fill testDevices before it calls Build().
      adUnits->TEST_DEVICE_IDS = testDevices;
      placements = ads->AddComponent<KTPlacementsImplementation>();
      placements->ANDROIDID = "game";
      placements->TEST_MODE = true;
    });
    world.LoadScene("Ads");
    world.FlushSceneLoad();
    Frames(1);
  }

  static bool LoaderIsOpen() {
    return game::GUIManager::Instance()->CURRENTSCREENNAME() == game::KTScreenName::GameLoader;
  }
  static void TapContinue() {
    engine::GameObject* button = engine::GameObject::Find("GameLoader/Button_TapToContinue");
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_NE(button, nullptr) << "the loader is not open";
    button->GetComponent<engine::Button>()->onClick.Invoke();
  }
  // How often the network is in the manager's queue.
  static int Queued(const game::KTAdsManager::AdNetworkList& queue, const game::BasicAdNetwork* network) {
    // Compares by identity and counts repeats, so a network queued twice gives 2.
    return static_cast<int>(std::count_if(queue.begin(), queue.end(), [&](const auto& n) { return n.Get() == network; }));
  }

  std::vector<std::string> testDevices;
  game::KTAdsManager* manager = nullptr;
  game::KTAdUnitsImplementation* adUnits = nullptr;
  game::KTPlacementsImplementation* placements = nullptr;
};
