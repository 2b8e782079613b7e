#pragma once
// An ad-unit advert that covers the screen when shown (InterstitialAd,
// RewardedAd). A loaded advert shows once; showing one that is not loaded,
// or while another advert covers the screen, fails to show.
#include <string>

#include "engine/platform/ads/AdUnitAd.h"
#include "engine/platform/ads/TestAdView.h"

namespace engine {

class FullScreenAd : public AdUnitAd {
 public:
  // Main thread.
  void Show();

  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<AdError> OnAdFailedToShow;

 protected:
  FullScreenAd(std::string format, std::string adUnitId, TestAdView::Kind kind);
  // Main thread: the advert has run far enough to pay.
  virtual void RewardEarned() {}

 private:
  const TestAdView::Kind kind_;
};

}  // namespace engine
