/*
 * Takes an ad-unit advert from request to loaded state. LoadAd records the request, draws its
 * outcome and schedules FinishLoad on the ad worker, which sets the loaded flag and then fires one
 * of the two load events. Scheduled tasks hold a shared pointer to the advert, so it must already
 * be owned by a shared_ptr when it loads or fires.
 */
#include "engine/platform/ads/AdUnitAd.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/platform/ads/AdSimulator.h"
#include "engine/platform/ads/AdUnitSdk.h"

namespace engine {

AdUnitAd::AdUnitAd(std::string format, std::string adUnitId)
    : simulator_(&AdSimulator::Current()), format_(std::move(format)), adUnitId_(std::move(adUnitId)) {}

bool AdUnitAd::IsLoaded() const {
  std::lock_guard lock(mutex_);
  return loaded_;
}

// Reads and clears the flag under one lock, so a filled load serves one show: a second call gets
// false until another load is filled.
bool AdUnitAd::Consume() {
  std::lock_guard lock(mutex_);
  return std::exchange(loaded_, false);
}

// Even with a delay of 0 the event goes through the worker's queue and does not run inside this
// call.
void AdUnitAd::Fire(std::function<void()> fire) {
  simulator_->worker().Schedule(0, [self = shared_from_this(), fire = std::move(fire)] { fire(); });
}

void AdUnitAd::LoadAd(const AdRequest& request) {
  AdSimulator& simulator = *simulator_;
  simulator.adUnits().RecordLoad({format_, adUnitId_, request});
  if (adUnitId_.empty()) {
    Debug::LogWarning("Ad-unit SDK: cannot load a " + format_ + " without an ad unit ID");
    const AdError error{AdError::kInvalidRequest, "Invalid request: the " + format_ + " ad unit ID is empty"};
    simulator.worker().Schedule(0, [self = shared_from_this(), error] { self->FinishLoad(false, error); });
    return;
  }
  const AdSimulator::LoadOutcome outcome = simulator.DrawLoad();
  // The request stays on record, but neither load event fires and the loaded flag keeps its value.
  if (!outcome.answered) return;
  AdError error;
  switch (outcome.result) {
    case AdSimulator::LoadOutcome::Result::Filled: break;
    case AdSimulator::LoadOutcome::Result::NoFill: error = {AdError::kNoFill, "No fill"}; break;
    case AdSimulator::LoadOutcome::Result::Error: error = {AdError::kNetworkError, "Network error"}; break;
  }
  const bool filled = outcome.result == AdSimulator::LoadOutcome::Result::Filled;
  simulator.worker().Schedule(outcome.latency,
                              [self = shared_from_this(), filled, error] { self->FinishLoad(filled, error); });
}

void AdUnitAd::FinishLoad(bool filled, const AdError& error) {
  {
    // The lock ends before the events fire, as a handler may call IsLoaded, which takes this same
    // mutex.
    std::lock_guard lock(mutex_);
    loaded_ = filled;
  }
  if (filled) {
    Debug::LogDebug("Ad-unit SDK: " + format_ + " '" + adUnitId_ + "' loaded");
    OnAdLoaded.Invoke();
  } else {
    Debug::LogDebug("Ad-unit SDK: " + format_ + " '" + adUnitId_ + "' failed to load: " + error.message + " (" +
                    std::to_string(error.code) + ")");
    OnAdFailedToLoad.Invoke(error);
  }
}

}  // namespace engine
