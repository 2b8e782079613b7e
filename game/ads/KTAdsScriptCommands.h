#pragma once
// Test-script commands for the game's adverts (and, through
// engine::AdScriptCommands, for the simulated networks' test adverts):
//   ads show interstitial [loader SCENE]   KTAdsManager::ShowInterstitialAd; with
//                                          the loader, continue logs
//                                          "Continue: loading scene 'SCENE'" and loads it
//   ads show video                         KTAdsManager::ShowVideoAd; logs
//                                          "Script video reward" when it pays and
//                                          "Script video not available" when none is ready
//   expect ads queued interstitial|video N the manager's queue holds N networks
namespace game {

class KTAdsScriptCommands {
 public:
  static void Register();
};

}  // namespace game
