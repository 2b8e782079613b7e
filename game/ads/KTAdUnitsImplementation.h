#pragma once
// The adapter over the ad-unit network: a banner, interstitials and rewarded
// videos, each by an ad-unit ID from this object's settings. It makes a new
// interstitial or rewarded advert for every request and the banner once,
// then only hides and shows it. The SDK's events reach its handlers on the
// main thread and are reported to the KTAdsManager on the same object.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ads/AdError.h"
#include "engine/platform/ads/AdPosition.h"
#include "engine/platform/ads/AdRequest.h"
#include "engine/platform/ads/MainThreadRelay.h"
#include "engine/platform/ads/RewardedAd.h"
#include "game/ads/BasicAdNetwork.h"

namespace engine {
class BannerView;
class InterstitialAd;
}  // namespace engine

namespace game {

class KTAdsManager;

class KTAdUnitsImplementation : public BasicAdNetwork {
 public:
  // Settings of the object, without built-in values. Android's are the ones
  // used; the iOS ones are kept for an iOS build.
  std::string appIDAndroid;
  std::string bannerIDAndroid;
  engine::AdPosition bannerPositionAndroid{};
  std::string interstitialIDAndroid;
  std::string rewardedVideoIDAndroid;
  std::string appIDIOS;
  std::string bannerIDIOS;
  engine::AdPosition bannerPositionIOS{};
  std::string interstitialIDIOS;
  std::string rewardedVideoIDIOS;
  std::vector<std::string> TEST_DEVICE_IDS;

  void RequestBanner() override;
  void DestroyBanner() override;
  void RequestInterstitial() override;
  void RequestVideoAd() override;
  void ShowInterstitialAd() override;
  void ShowVideoAd() override;
  bool IsInterstitialRequested() override { return interstitialRequested; }
  bool IsInterstitialLoaded() override { return interstitialLoaded; }
  bool IsVideoAdRequested() override { return videoRequested; }
  bool IsVideoAdLoaded() override { return videoLoaded; }

  void ShowBannerAd();
  void ShowBanner();
  void HideBanner();

  // Every load's request: the extra "npa" = "1" and the test devices.
  engine::AdRequest CreateAdRequest() const;

  // The SDK's events, on the main thread.
  void OnInterstitialLoaded();
  void OnInterstitialFailedLoading(const engine::AdError& error);
  void OnInterstitialCompleted();
  void OnInterstitialFailedToShow(const engine::AdError& error);
  void OnRewardedVideoLoaded();
  void OnRewardedVideoAdFailedToLoad(const engine::AdError& error);
  void OnRewardedVideoAdCompleted(const engine::RewardedAd::Reward& reward);

 protected:
  void Start() override;

 private:
  KTAdsManager* Manager() const;
  // The close of an interstitial that is no longer the latest one.
  void OnEarlierInterstitialCompleted();

  bool isBannerCreated = false;
  // Working values, copied from the Android settings at start.
  std::string APPID;
  std::string BANNERID;
  engine::AdPosition BANNERPOSITION{};
  std::string INTERSTITIALID;
  std::string REWARDEDVIDEOID;
  bool interstitialRequested = false;
  bool interstitialLoaded = false;
  bool videoRequested = false;
  bool videoLoaded = false;
  std::shared_ptr<engine::BannerView> bannerAd;
  std::shared_ptr<engine::InterstitialAd> interstitialAd;
  // The one last asked to show, kept until the SDK says how that went.
  std::shared_ptr<engine::InterstitialAd> shownInterstitial;
  std::shared_ptr<engine::RewardedAd> rewardedAd;
  engine::MainThreadRelay relay{*this};
};

}  // namespace game
