#pragma once
// The adapter over the placement network: an interstitial placement and a
// rewarded placement, which the network loads by itself once initialised. A
// request only marks the placement as wanted; the network's reports (ready,
// error, finished) set the flags and reach the KTAdsManager on the same
// object. It listens through a MainThreadPlacementListener, so the handlers
// below run on the main thread.
#include <memory>
#include <string>

#include "engine/platform/ads/PlacementListener.h"
#include "game/ads/BasicAdNetwork.h"

namespace engine {
class MainThreadPlacementListener;
}  // namespace engine

namespace game {

class KTAdsManager;

class KTPlacementsImplementation : public BasicAdNetwork, public engine::PlacementListener {
 public:
  // Settings of the object; the IDs have no built-in values.
  std::string ANDROIDID;
  std::string IOSID;
  std::string rewardedVideoPlacementString = "rewardedVideo";
  std::string interstitialPlacementString = "video";

  void InitializeAdNetwork() override;
  void RequestInterstitial() override;
  void RequestVideoAd() override;
  void ShowInterstitialAd() override;
  void ShowVideoAd() override;
  bool IsInterstitialRequested() override { return interstitialRequested; }
  bool IsInterstitialLoaded() override { return interstitialLoaded; }
  bool IsVideoAdRequested() override { return videoRequested; }
  bool IsVideoAdLoaded() override { return videoLoaded; }

  // The network's reports, on the main thread.
  void OnPlacementsReady(const std::string& placementId) override;
  void OnPlacementsDidError(const std::string& message) override;
  void OnPlacementsDidStart(const std::string& placementId) override;
  void OnPlacementsDidFinish(const std::string& placementId, engine::ShowResult result) override;

 private:
  KTAdsManager* Manager() const;
  void StopListening();

  bool videoRequested = false;
  bool videoLoaded = false;
  bool interstitialRequested = false;
  bool interstitialLoaded = false;

 public:
  // Asks the network for test adverts.
  bool TEST_MODE = false;

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::MainThreadPlacementListener> listener;
};

}  // namespace game
