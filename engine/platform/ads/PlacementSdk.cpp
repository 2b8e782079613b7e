/*
 * Keeps a ready flag for each placement and turns simulated load and show outcomes into listener
 * reports. Initialize starts one Load per placement; Load draws an outcome and schedules
 * FinishLoad on the simulator's worker, which either sets the flag or schedules another Load. Show
 * uses the flag up, and the advert's close callback reports the result and starts the next Load.
 * One mutex guards the listeners, the placements and the initialisation fields; Emit copies the
 * list so that listener code runs without it.
 */
#include "engine/platform/ads/PlacementSdk.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/platform/ads/AdSimulator.h"
#include "engine/platform/ads/TestAdView.h"

namespace engine {

PlacementSdk::PlacementSdk(AdSimulator& simulator) : simulator_(simulator) {
  // The list is filled here and does not grow or shrink afterwards, so pointers from FindLocked
  // stay valid; only the ready flags change.
  for (const auto& p : simulator.settings().placements) placements_.push_back({p.id, p.rewarded, false});
}

PlacementSdk& PlacementSdk::Current() { return AdSimulator::Current().placements(); }

void PlacementSdk::AddListener(std::shared_ptr<PlacementListener> listener) {
  if (!listener) return;
  std::lock_guard lock(mutex_);
  listeners_.push_back(std::move(listener));
}

void PlacementSdk::RemoveListener(const std::shared_ptr<PlacementListener>& listener) {
  std::lock_guard lock(mutex_);
  // Erases every matching entry, so a listener added twice is gone after one call; one that was
  // never added changes nothing.
  std::erase(listeners_, listener);
}

size_t PlacementSdk::ListenerCount() const {
  std::lock_guard lock(mutex_);
  return listeners_.size();
}

void PlacementSdk::Emit(const std::function<void(PlacementListener&)>& report) {
  std::vector<std::shared_ptr<PlacementListener>> listeners;
  {
    std::lock_guard lock(mutex_);
    // The mutex is not recursive: reporting from a copy lets a listener add or remove listeners
    // from inside its callback without deadlock. A listener removed meanwhile may still get this
    // report, and the copied pointer keeps it alive for it.
    listeners = listeners_;
  }
  for (const auto& l : listeners) report(*l);
}

// The caller must hold mutex_. Returns null for an unknown ID.
PlacementSdk::Placement* PlacementSdk::FindLocked(const std::string& placementId) {
  auto it = std::find_if(placements_.begin(), placements_.end(), [&](const Placement& p) { return p.id == placementId; });
  return it == placements_.end() ? nullptr : &*it;
}

const PlacementSdk::Placement* PlacementSdk::FindLocked(const std::string& placementId) const {
  // The overload called only searches, so casting const away changes nothing.
  return const_cast<PlacementSdk*>(this)->FindLocked(placementId);
}

void PlacementSdk::Initialize(const std::string& gameId, bool testMode) {
  std::vector<std::string> ids;
  {
    std::lock_guard lock(mutex_);
    // Checked and set under one lock, so two calls cannot both start the loads. An empty game ID
    // leaves the flag false, and a later call with a real ID still works.
    if (initialized_) {
      Debug::LogDebug("Placement SDK: already initialised, ignoring the second call");
      return;
    }
    if (gameId.empty()) {
      Debug::LogWarning("Placement SDK: cannot initialise without a game ID");
      // Goes through the worker because Emit takes mutex_, which is held here.
      simulator_.worker().Schedule(0, [this] { Emit([](PlacementListener& l) {
        l.OnPlacementsDidError("Initialization failed: the game ID is empty");
      }); });
      return;
    }
    initialized_ = true;
    testMode_ = testMode;
    gameId_ = gameId;
    // The IDs are copied out so that the loads start after the lock is released.
    for (const Placement& p : placements_) ids.push_back(p.id);
  }
  Debug::LogDebug("Placement SDK initialised for game '" + gameId + "'" + (testMode ? " in test mode" : ""));
  for (const std::string& id : ids) Load(id);
}

bool PlacementSdk::isInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

bool PlacementSdk::testMode() const {
  std::lock_guard lock(mutex_);
  return testMode_;
}

std::string PlacementSdk::gameId() const {
  std::lock_guard lock(mutex_);
  return gameId_;
}

bool PlacementSdk::IsReady(const std::string& placementId) const {
  std::lock_guard lock(mutex_);
  const Placement* p = FindLocked(placementId);
  return p && p->ready;
}

void PlacementSdk::Load(const std::string& placementId) {
  const AdSimulator::LoadOutcome outcome = simulator_.DrawLoad();
  // An unanswered request ends here: no report and no retry, and the ready flag stays as it was.
  if (!outcome.answered) return;
  std::string error;
  switch (outcome.result) {
    case AdSimulator::LoadOutcome::Result::Filled: break;
    case AdSimulator::LoadOutcome::Result::NoFill: error = "No fill for placement '" + placementId + "'"; break;
    case AdSimulator::LoadOutcome::Result::Error:
      error = "Network error while loading placement '" + placementId + "'";
      break;
  }
  // An empty error text stands for a fill; both other results set one.
  const bool filled = error.empty();
  simulator_.worker().Schedule(outcome.latency,
                               [this, placementId, filled, error] { FinishLoad(placementId, filled, error); });
}

void PlacementSdk::FinishLoad(const std::string& placementId, bool filled, const std::string& error) {
  if (filled) {
    {
      std::lock_guard lock(mutex_);
      // Set before the report, so a listener that asks IsReady from its callback finds the
      // placement ready.
      if (Placement* p = FindLocked(placementId)) p->ready = true;
    }
    Debug::LogDebug("Placement SDK: placement '" + placementId + "' ready");
    Emit([&](PlacementListener& l) { l.OnPlacementsReady(placementId); });
    return;
  }
  Debug::LogDebug("Placement SDK: " + error);
  Emit([&](PlacementListener& l) { l.OnPlacementsDidError(error); });
  // There is no limit on attempts: each failure is reported and then schedules one more load.
  simulator_.worker().Schedule(simulator_.settings().placementRetrySeconds, [this, placementId] { Load(placementId); });
}

void PlacementSdk::FinishShow(const std::string& placementId, ShowResult result) {
  // Only schedules the report, which is why Show can call this while it holds mutex_.
  simulator_.worker().Schedule(0, [this, placementId, result] {
    Emit([&](PlacementListener& l) { l.OnPlacementsDidFinish(placementId, result); });
  });
}

void PlacementSdk::Show(const std::string& placementId) {
  bool rewarded = false;
  bool testMode = false;
  {
    std::lock_guard lock(mutex_);
    // Before Initialize even a known placement counts as missing and ends as Failed.
    Placement* p = initialized_ ? FindLocked(placementId) : nullptr;
    if (!p || !p->ready) {
      Debug::LogDebug("Placement SDK: placement '" + placementId + "' is not ready to show");
      FinishShow(placementId, ShowResult::Failed);
      return;
    }
    rewarded = p->rewarded;
    testMode = testMode_;
  }
  const AdSimulationSettings& settings = simulator_.settings();
  TestAdView::Advert advert;
  advert.kind = rewarded ? TestAdView::Kind::Rewarded : TestAdView::Kind::Interstitial;
  advert.network = "placement network";
  advert.name = placementId;
  advert.testMode = testMode;
  // A rewarded advert can be closed at once, which counts as Skipped until its length has run; an
  // interstitial has no length, only a wait before it can be closed.
  advert.closableAfter = rewarded ? 0 : settings.interstitialCloseAfter;
  advert.length = rewarded ? settings.rewardedLength : 0;
  // Through the simulator: the network of the moment takes the report.
  advert.onClosed = [simulator = &simulator_, placementId](bool watchedToEnd) {
    PlacementSdk& sdk = simulator->placements();
    sdk.FinishShow(placementId, watchedToEnd ? ShowResult::Finished : ShowResult::Skipped);
    // Show cleared the ready flag, so without this load the placement could not be shown again.
    sdk.Load(placementId);  // the next one for this placement
  };
  // A refused advert leaves the ready flag set: the placement can be shown later without another
  // load.
  if (!simulator_.view().Open(std::move(advert))) {
    Debug::LogDebug("Placement SDK: another advert is being shown");
    FinishShow(placementId, ShowResult::Failed);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    if (Placement* p = FindLocked(placementId)) p->ready = false;
  }
  simulator_.worker().Schedule(0, [this, placementId] {
    Emit([&](PlacementListener& l) { l.OnPlacementsDidStart(placementId); });
  });
}

}  // namespace engine
