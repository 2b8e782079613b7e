/*
 * Shows a loaded advert on the shared test view and turns what happens there into events. Show
 * either uses up the load and opens the view, or reports why it could not. The events go through
 * the worker, while RewardEarned is called straight from the view's callback.
 */
#include "engine/platform/ads/FullScreenAd.h"

#include "engine/platform/ads/AdSimulator.h"

namespace engine {

FullScreenAd::FullScreenAd(std::string format, std::string adUnitId, TestAdView::Kind kind)
    : AdUnitAd(std::move(format), std::move(adUnitId)), kind_(kind) {}

void FullScreenAd::Show() {
  auto self = std::static_pointer_cast<FullScreenAd>(shared_from_this());
  auto failToShow = [self](std::string message) {
    self->Fire([self, error = AdError{AdError::kInternalError, std::move(message)}] {
      self->OnAdFailedToShow.Invoke(error);
    });
  };
  TestAdView& view = simulator().view();
  if (view.shown() != TestAdView::Kind::None) {
    failToShow("Another advert is being shown");
    return;
  }
  // Comes after the check of the view because Consume uses up the load: an advert refused since
  // another is showing stays loaded for a later try.
  if (!Consume()) {
    failToShow("The " + format() + " is not loaded, or has been shown already");
    return;
  }
  const AdSimulationSettings& settings = simulator().settings();
  TestAdView::Advert advert;
  advert.kind = kind_;
  advert.network = "ad-unit network";
  advert.name = adUnitId();
  advert.closableAfter = kind_ == TestAdView::Kind::Interstitial ? settings.interstitialCloseAfter : 0;
  advert.length = kind_ == TestAdView::Kind::Rewarded ? settings.rewardedLength : 0;
  // The view keeps the advert alive while it shows: the game may replace its
  // own reference with the next request meanwhile.
  advert.onRewarded = [self] { self->RewardEarned(); };
  advert.onClosed = [self](bool) { self->Fire([self] { self->OnAdClosed.Invoke(); }); };
  view.Open(std::move(advert));
  Fire([self] { self->OnAdOpening.Invoke(); });
}

}  // namespace engine
