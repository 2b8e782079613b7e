#pragma once
// A placement listener to register with the placement network: it passes
// every report on to `target` on the main thread (see MainThreadRelay), so
// the target's handlers never run on the network's thread.
#include "engine/platform/ads/MainThreadRelay.h"
#include "engine/platform/ads/PlacementListener.h"

namespace engine {

class MainThreadPlacementListener : public PlacementListener {
 public:
  // `target` is the relay's owner too: reports reaching it after it is gone
  // are dropped.
  template <typename T>
  static std::shared_ptr<MainThreadPlacementListener> For(T* target) {
    return std::make_shared<MainThreadPlacementListener>(*target, MainThreadRelay(*target));
  }
  MainThreadPlacementListener(PlacementListener& target, MainThreadRelay relay);

  void OnPlacementsReady(const std::string& placementId) override;
  void OnPlacementsDidError(const std::string& message) override;
  void OnPlacementsDidStart(const std::string& placementId) override;
  void OnPlacementsDidFinish(const std::string& placementId, ShowResult result) override;

 private:
  PlacementListener* target_;
  MainThreadRelay relay_;
};

}  // namespace engine
