/*
 * Makes banners and connects each to the simulator, which lists it with the ad-unit network and
 * has a view ready for it.
 */
#include "engine/platform/ads/BannerView.h"

#include "engine/platform/ads/AdSimulator.h"
#include "engine/platform/ads/AdUnitSdk.h"

namespace engine {

BannerView::BannerView(const std::string& adUnitId, AdSize size, AdPosition position)
    : AdUnitAd("banner", adUnitId), size_(size), position_(position) {}

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size, AdPosition position) {
  // make_shared cannot reach the private constructor, hence the plain new.
  std::shared_ptr<BannerView> banner(new BannerView(adUnitId, size, position));
  banner->simulator().adUnits().TrackBanner(banner);
  banner->simulator().view();  // it draws the strip
  return banner;
}

}  // namespace engine
