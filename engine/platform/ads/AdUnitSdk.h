#pragma once
// The simulated ad-unit network: its start-up and its record of every load
// request it was sent. The adverts themselves are BannerView, InterstitialAd
// and RewardedAd objects, made by ad-unit ID and loaded with an AdRequest.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/ads/AdRequest.h"

namespace engine {

class AdSimulator;
class BannerView;

class AdUnitSdk {
 public:
  struct LoadRequest {
    std::string format;  // "banner", "interstitial" or "rewarded"
    std::string adUnitId;
    AdRequest request;
  };

  // The device the simulator runs on, as test-device lists name it.
  static constexpr const char* kSimulatorDeviceId = "SIMULATOR";

  explicit AdUnitSdk(AdSimulator& simulator);
  static AdUnitSdk& Current();

  // Starts the network; `onComplete` runs on the worker thread once it has.
  void Initialize(std::function<void()> onComplete);
  bool initialized() const;

  // The load requests so far (the latest 512), oldest first; any thread.
  std::vector<LoadRequest> loadRequests() const;
  // Banners made so far that still exist.
  std::vector<std::shared_ptr<BannerView>> banners() const;

  // Used by the advert objects.
  AdSimulator& simulator() { return simulator_; }
  void RecordLoad(LoadRequest request);
  void TrackBanner(const std::shared_ptr<BannerView>& banner);

 private:
  AdSimulator& simulator_;
  mutable std::mutex mutex_;
  bool initialized_ = false;
  std::vector<LoadRequest> loads_;
  std::vector<std::weak_ptr<BannerView>> banners_;
};

}  // namespace engine
