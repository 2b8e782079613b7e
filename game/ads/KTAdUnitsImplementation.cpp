/*
 * Loads and shows banner, interstitial and rewarded adverts, and keeps the requested and loaded
 * flags that KTAdsManager reads before it asks for another. Start has to run before any request,
 * because it copies the IDs the requests use. Interstitial and rewarded requests create the
 * advert, attach relayed handlers and then start the load; load handlers update the flags before
 * reporting, since the manager may call straight back into a request. Showing clears both flags,
 * so the next load can begin while an earlier advert is still up. The banner is kept for reuse and
 * reports nothing to the manager.
 */
#include "game/ads/KTAdUnitsImplementation.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ads/AdSize.h"
#include "engine/platform/ads/AdUnitSdk.h"
#include "engine/platform/ads/BannerView.h"
#include "engine/platform/ads/InterstitialAd.h"
#include "game/ads/KTAdsManager.h"

namespace game {

using engine::Debug;

void KTAdUnitsImplementation::Start() {
  APPID = appIDAndroid;
  BANNERID = bannerIDAndroid;
  BANNERPOSITION = bannerPositionAndroid;
  INTERSTITIALID = interstitialIDAndroid;
  REWARDEDVIDEOID = rewardedVideoIDAndroid;
  const struct {
    const char* setting;
    const std::string& value;
  } ids[] = {{"bannerIDAndroid", BANNERID}, {"interstitialIDAndroid", INTERSTITIALID},
             {"rewardedVideoIDAndroid", REWARDEDVIDEOID}};
  for (const auto& id : ids) {
    // An empty ID only draws a warning: start-up goes on, so the other kinds of advert still work.
    if (id.value.empty()) {
      Debug::LogWarning(std::string("KT LOG Units - ") + id.setting + " is not set on '" + gameObject()->name() +
                        "'; those adverts cannot load");
    }
  }
  engine::AdUnitSdk::Current().Initialize([] {});
}

KTAdsManager* KTAdUnitsImplementation::Manager() const { return GetComponent<KTAdsManager>(); }

engine::AdRequest KTAdUnitsImplementation::CreateAdRequest() const {
  engine::AdRequest request;
  request.AddExtra("npa", "1");
  for (const std::string& device : TEST_DEVICE_IDS) request.AddTestDevice(device);
  return request;
}

void KTAdUnitsImplementation::RequestBanner() {
  Debug::Log("KT LOG - Units - RequestBanner");
  if (!KTAdsManager::showAds()) return;
  // Later calls reuse the first banner, so a hide followed by a new request shows the same object
  // without another load.
  if (isBannerCreated) {
    if (bannerAd) bannerAd->Show();
    Debug::Log("KT LOG Units - Show Banner");
    return;
  }
  isBannerCreated = true;
  bannerAd = engine::BannerView::Create(BANNERID, engine::AdSize::Banner(), BANNERPOSITION);
  bannerAd->LoadAd(CreateAdRequest());
  Debug::Log("KT LOG Units - BannerRequested");
}

// Only hides: the view and isBannerCreated stay, which lets the next RequestBanner bring the
// banner back. The manager's HideBannerAd and DestroyBannerAd both end here.
void KTAdUnitsImplementation::DestroyBanner() {
  if (bannerAd) bannerAd->Hide();
}

void KTAdUnitsImplementation::ShowBannerAd() {
  if (bannerAd) bannerAd->Show();
}

void KTAdUnitsImplementation::ShowBanner() { ShowBannerAd(); }

void KTAdUnitsImplementation::HideBanner() {
  if (bannerAd) bannerAd->Hide();
}

void KTAdUnitsImplementation::RequestInterstitial() {
  Debug::Log("KT LOG Units - RequestInterstitial");
  // Stops a second load while one is in flight. An advert already loaded is not checked here; the
  // manager tests IsInterstitialLoaded before it calls.
  if (interstitialRequested) return;
  interstitialAd = engine::InterstitialAd::Create(INTERSTITIALID);
  // Only the latest interstitial's load counts: a refused show may have
  // taken its place back (below).
  interstitialAd->OnAdLoaded += relay.Wrap<>([this, loading = std::weak_ptr(interstitialAd)] {
    if (loading.lock() == interstitialAd) OnInterstitialLoaded();
  });
  // The flags speak of the latest interstitial. One shown earlier that closes
  // after the next was requested (or has loaded) must not wipe them.
  interstitialAd->OnAdClosed += relay.Wrap<>([this, closing = std::weak_ptr(interstitialAd)] {
    if (closing.lock() == interstitialAd) {
      OnInterstitialCompleted();
    } else {
      OnEarlierInterstitialCompleted();
    }
  });
  interstitialAd->OnAdFailedToLoad += relay.Wrap<engine::AdError>(
      [this, loading = std::weak_ptr(interstitialAd)](const engine::AdError& e) {
        if (loading.lock() == interstitialAd) OnInterstitialFailedLoading(e);
      });
  // Example: A is shown, B is requested, then A is refused. shownInterstitial still holds A, so
  // the weak pointer locks; if A is still loaded it replaces B, and a late load event from B fails
  // the comparison above instead of changing A's flags.
  interstitialAd->OnAdFailedToShow += relay.Wrap<engine::AdError>(
      [this, refused = std::weak_ptr(interstitialAd)](const engine::AdError& e) {
        const std::shared_ptr<engine::InterstitialAd> ad = refused.lock();
        // Refused before the SDK took it, the advert is still there to show:
        // it comes back in place of the request made at the show.
        if (ad && ad != interstitialAd && ad->IsLoaded()) interstitialAd = ad;
        if (ad && ad == interstitialAd) OnInterstitialFailedToShow(e);
      });
  interstitialAd->LoadAd(CreateAdRequest());
  interstitialRequested = true;
  interstitialLoaded = false;
  Debug::Log("KT LOG Units - Interstitial Requested");
}

void KTAdUnitsImplementation::RequestVideoAd() {
  Debug::Log("KT LOG Units - RequestVideoAd");
  if (videoRequested) return;
  rewardedAd = engine::RewardedAd::Create(REWARDEDVIDEOID);
  rewardedAd->OnAdLoaded += relay.Wrap<>([this] { OnRewardedVideoLoaded(); });
  rewardedAd->OnAdFailedToLoad +=
      relay.Wrap<engine::AdError>([this](const engine::AdError& e) { OnRewardedVideoAdFailedToLoad(e); });
  rewardedAd->OnUserEarnedReward += relay.Wrap<engine::RewardedAd::Reward>(
      [this](const engine::RewardedAd::Reward& r) { OnRewardedVideoAdCompleted(r); });
  rewardedAd->LoadAd(CreateAdRequest());
  videoRequested = true;
  videoLoaded = false;
  Debug::Log("KT LOG Units - VideoAdRequested");
}

void KTAdUnitsImplementation::ShowInterstitialAd() {
  Debug::Log("KT LOG Units - ShowInterstitialAd");
  // Keeps the shown advert alive once the next request overwrites interstitialAd; the handlers
  // hold only weak pointers and would not.
  shownInterstitial = interstitialAd;
  if (interstitialAd) interstitialAd->Show();
  // The manager asks its top network for the next interstitial right after this call, and would
  // skip this one if either flag were still set.
  interstitialRequested = false;
  interstitialLoaded = false;
}

void KTAdUnitsImplementation::ShowVideoAd() {
  Debug::Log("KT LOG Units - ShowVideoAd");
  if (rewardedAd) rewardedAd->Show();
  videoRequested = false;
  videoLoaded = false;
}

void KTAdUnitsImplementation::OnInterstitialLoaded() {
  Debug::Log("KT LOG Units - OnInterstitialLoaded");
  interstitialRequested = false;
  // Must be set before the report: LoadSuccess ends by asking the top network again, and with both
  // flags false that would start a second load over this advert.
  interstitialLoaded = true;
  if (KTAdsManager* manager = Manager()) manager->InterstitialLoadSuccess(this);
}

// Both flags must be false before the report, because the manager may pick this network again at
// once. With it alone in the list, index 0 is also the last, so the search restarts at 0 and
// requests it anew.
void KTAdUnitsImplementation::OnInterstitialFailedLoading(const engine::AdError& /*error*/) {
  Debug::Log("KT LOG Units - OnInterstitialFailedLoading");
  interstitialRequested = false;
  interstitialLoaded = false;
  if (KTAdsManager* manager = Manager()) manager->InterstitialLoadFailed(this);
}

void KTAdUnitsImplementation::OnInterstitialCompleted() {
  Debug::Log("KT LOG Units - OnInterstitialCompleted");
  interstitialRequested = false;
  interstitialLoaded = false;
  if (KTAdsManager* manager = Manager()) manager->InterstitialCompleted();
}

void KTAdUnitsImplementation::OnInterstitialFailedToShow(const engine::AdError& error) {
  Debug::Log("KT LOG Units - OnInterstitialFailedToShow: " + error.message);
  // Refused before it was taken (another advert on the screen): still ours.
  interstitialLoaded = interstitialAd && interstitialAd->IsLoaded();
  interstitialRequested = false;
  if (KTAdsManager* manager = Manager()) manager->InterstitialShowFailed(this);
}

// Leaves the flags alone, since they now describe a newer interstitial; the manager's follow-up
// request therefore does nothing while that one is loading or loaded.
void KTAdUnitsImplementation::OnEarlierInterstitialCompleted() {
  Debug::Log("KT LOG Units - OnInterstitialCompleted");
  if (KTAdsManager* manager = Manager()) manager->InterstitialCompleted();
}

void KTAdUnitsImplementation::OnRewardedVideoLoaded() {
  Debug::Log("KT LOG Units - OnRewardedVideoLoaded");
  videoRequested = false;
  videoLoaded = true;
  if (KTAdsManager* manager = Manager()) manager->VideoAdLoadSuccess(this);
}

void KTAdUnitsImplementation::OnRewardedVideoAdFailedToLoad(const engine::AdError& /*error*/) {
  Debug::Log("KT LOG Units - OnRewardedVideoAdFailedToLoad");
  videoRequested = false;
  videoLoaded = false;
  if (KTAdsManager* manager = Manager()) manager->VideoAdLoadFailed(this);
}

// Touches no flags: ShowVideoAd cleared them, and by now they may describe the next video. The
// SDK's reward value is ignored; the manager runs the action stored by its own ShowVideoAd.
void KTAdUnitsImplementation::OnRewardedVideoAdCompleted(const engine::RewardedAd::Reward& /*reward*/) {
  Debug::Log("KT LOG Units - OnRewardedVideoAdCompleted");
  if (KTAdsManager* manager = Manager()) manager->VideoAdCompleted(this);
}

}  // namespace game
