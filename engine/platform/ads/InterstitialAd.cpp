/*
 * Builds full-screen adverts of the interstitial kind, handed out as shared pointers because
 * loading and showing call shared_from_this.
 */
#include "engine/platform/ads/InterstitialAd.h"

namespace engine {

InterstitialAd::InterstitialAd(const std::string& adUnitId)
    : FullScreenAd("interstitial", adUnitId, TestAdView::Kind::Interstitial) {}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(const std::string& adUnitId) {
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(adUnitId));
}

}  // namespace engine
