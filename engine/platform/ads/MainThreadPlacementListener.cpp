/*
 * Passes the four placement reports on to the target by posting each to the relay, which runs it
 * on the main thread.
 */
#include "engine/platform/ads/MainThreadPlacementListener.h"

namespace engine {

MainThreadPlacementListener::MainThreadPlacementListener(PlacementListener& target, MainThreadRelay relay)
    : target_(&target), relay_(std::move(relay)) {}

void MainThreadPlacementListener::OnPlacementsReady(const std::string& placementId) {
  // The task copies the ID and the target pointer instead of capturing `this`, because it runs
  // later, when the caller's string or this listener may be gone.
  relay_.Post([t = target_, placementId] { t->OnPlacementsReady(placementId); });
}

void MainThreadPlacementListener::OnPlacementsDidError(const std::string& message) {
  relay_.Post([t = target_, message] { t->OnPlacementsDidError(message); });
}

void MainThreadPlacementListener::OnPlacementsDidStart(const std::string& placementId) {
  relay_.Post([t = target_, placementId] { t->OnPlacementsDidStart(placementId); });
}

void MainThreadPlacementListener::OnPlacementsDidFinish(const std::string& placementId, ShowResult result) {
  relay_.Post([t = target_, placementId, result] { t->OnPlacementsDidFinish(placementId, result); });
}

}  // namespace engine
