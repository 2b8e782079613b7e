/*
 * Tracks a requested and a loaded flag for each of two placements, and passes loads, failures and
 * finished shows on to the ads manager. The manager may read the flags from inside such a call, so
 * the order matters: a ready report sets them first, an error calls the manager first. Without a
 * manager on the object the flags still change. Reports need InitializeAdNetwork to have added the
 * listener.
 */
#include "game/ads/KTPlacementsImplementation.h"

#include "engine/core/GameObject.h"
#include "engine/platform/ads/MainThreadPlacementListener.h"
#include "engine/platform/ads/PlacementSdk.h"
#include "game/ads/KTAdsManager.h"

namespace game {

KTAdsManager* KTPlacementsImplementation::Manager() const { return GetComponent<KTAdsManager>(); }

void KTPlacementsImplementation::InitializeAdNetwork() {
  // A second initialisation drops the earlier listener first, so one report is not handled twice.
  StopListening();
  listener = engine::MainThreadPlacementListener::For(this);
  engine::PlacementSdk& sdk = engine::PlacementSdk::Current();
  // Added before Initialize, so that a report raised while the network starts already has a
  // receiver.
  sdk.AddListener(listener);
  sdk.Initialize(ANDROIDID, TEST_MODE);
}

void KTPlacementsImplementation::StopListening() {
  // Null before the first initialisation and after an earlier stop, so OnDestroy may come in
  // either state.
  if (!listener) return;
  engine::PlacementSdk::Current().RemoveListener(listener);
  listener.reset();
}

void KTPlacementsImplementation::OnDestroy() { StopListening(); }

void KTPlacementsImplementation::RequestInterstitial() { interstitialRequested = true; }
void KTPlacementsImplementation::RequestVideoAd() { videoRequested = true; }

void KTPlacementsImplementation::ShowInterstitialAd() {
  engine::PlacementSdk::Current().Show(interstitialPlacementString);
  interstitialRequested = false;
  interstitialLoaded = false;
}

void KTPlacementsImplementation::ShowVideoAd() {
  engine::PlacementSdk::Current().Show(rewardedVideoPlacementString);
  videoRequested = false;
  videoLoaded = false;
}

void KTPlacementsImplementation::OnPlacementsReady(const std::string& placementId) {
  // Every report goes on, a repeated one too: the queue may hold us twice.
  if (placementId == rewardedVideoPlacementString) {
    videoRequested = false;
    videoLoaded = true;
    if (KTAdsManager* manager = Manager()) manager->VideoAdLoadSuccess(this);
  } else if (placementId == interstitialPlacementString) {
    interstitialRequested = false;
    interstitialLoaded = true;
    if (KTAdsManager* manager = Manager()) manager->InterstitialLoadSuccess(this);
  }
}

void KTPlacementsImplementation::OnPlacementsDidError(const std::string& /*message*/) {
  // Both kinds fail; the manager's fall-through sees our flags as they were.
  if (KTAdsManager* manager = Manager()) {
    manager->VideoAdLoadFailed(this);
    manager->InterstitialLoadFailed(this);
  }
  // Busy until the network reports a ready placement or a finished show.
  videoRequested = true;
  videoLoaded = false;
  interstitialRequested = true;
  interstitialLoaded = false;
}

void KTPlacementsImplementation::OnPlacementsDidStart(const std::string& /*placementId*/) {}

void KTPlacementsImplementation::OnPlacementsDidFinish(const std::string& placementId, engine::ShowResult result) {
  KTAdsManager* manager = Manager();
  if (result == engine::ShowResult::Finished && placementId == rewardedVideoPlacementString && manager) {
    manager->VideoAdCompleted(this);
  }
  // A failed interstitial goes to InterstitialShowFailed; with any other result it counts as
  // completed, a skipped one too. For the rewarded video only Finished reaches the manager.
  const bool refused = result == engine::ShowResult::Failed && placementId == interstitialPlacementString;
  if (placementId == interstitialPlacementString && manager && !refused) manager->InterstitialCompleted();
  // Clearing the requested flags also ends the busy state that an error leaves behind.
  videoRequested = false;
  videoLoaded = false;
  interstitialRequested = false;
  interstitialLoaded = false;
  if (refused) {
    // Refused before it was taken (another advert on the screen): still ours.
    interstitialLoaded = engine::PlacementSdk::Current().IsReady(interstitialPlacementString);
    // Told last, so the manager sees the loaded flag as IsReady has just restored it.
    if (manager) manager->InterstitialShowFailed(this);
  }
}

}  // namespace game
