#pragma once
// A scriptable ad network for the mediation tests: it counts what the
// manager asks of it, keeps the requested/loaded flags as a real adapter
// does, and reports load results, closes and watched videos when the test
// says so. Each Id is a class of its own, as the manager tells networks apart
// by class.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/ads/BasicAdNetwork.h"
#include "game/ads/KTAdsManager.h"

template <int Id>
class FakeAdNetwork : public game::BasicAdNetwork {
 public:
  // Shared by the networks of one test, so the order of calls shows.
  std::vector<std::string>* calls = nullptr;
  bool interstitialRequested = false, interstitialLoaded = false;
  bool videoRequested = false, videoLoaded = false;
  int interstitialRequests = 0, videoRequests = 0;
  int interstitialShows = 0, videoShows = 0;
  int bannerRequests = 0, bannerDestroys = 0;

  void InitializeAdNetwork() override { Note("Initialize"); }
  void RequestBanner() override { ++bannerRequests; }
  void DestroyBanner() override { ++bannerDestroys; }
  void RequestInterstitial() override {
    ++interstitialRequests;
    interstitialRequested = true;
    interstitialLoaded = false;
    Note("RequestInterstitial");
  }
  void RequestVideoAd() override {
    ++videoRequests;
    videoRequested = true;
    videoLoaded = false;
    Note("RequestVideoAd");
  }
  void ShowInterstitialAd() override {
    ++interstitialShows;
    interstitialRequested = interstitialLoaded = false;
  }
  void ShowVideoAd() override {
    ++videoShows;
    videoRequested = videoLoaded = false;
  }
  bool IsInterstitialRequested() override { return interstitialRequested; }
  bool IsInterstitialLoaded() override { return interstitialLoaded; }
  bool IsVideoAdRequested() override { return videoRequested; }
  bool IsVideoAdLoaded() override { return videoLoaded; }

  // The network's side.
  void InterstitialLoads(bool filled) {
    interstitialRequested = false;
    interstitialLoaded = filled;
    filled ? Manager()->InterstitialLoadSuccess(this) : Manager()->InterstitialLoadFailed(this);
  }
  void VideoLoads(bool filled) {
    videoRequested = false;
    videoLoaded = filled;
    filled ? Manager()->VideoAdLoadSuccess(this) : Manager()->VideoAdLoadFailed(this);
  }
  void InterstitialCloses() { Manager()->InterstitialCompleted(); }
  // The SDK would not show it (another advert on the screen): still loaded.
  void InterstitialShowRefused() {
    interstitialLoaded = true;
    Manager()->InterstitialShowFailed(this);
  }
  void VideoWatched() { Manager()->VideoAdCompleted(this); }

 private:
  game::KTAdsManager* Manager() const { return GetComponent<game::KTAdsManager>(); }
  void Note(const std::string& what) {
    if (calls) calls->push_back(std::to_string(Id) + ":" + what);
  }
};

using TopNetwork = FakeAdNetwork<1>;
using LowNetwork = FakeAdNetwork<2>;
