#pragma once
// What the placement network reports to its listeners, on its own thread.
#include <string>

#include "engine/platform/ads/ShowResult.h"

namespace engine {

class PlacementListener {
 public:
  virtual ~PlacementListener() = default;
  virtual void OnPlacementsReady(const std::string& placementId) = 0;
  virtual void OnPlacementsDidError(const std::string& message) = 0;
  virtual void OnPlacementsDidStart(const std::string& placementId) = 0;
  virtual void OnPlacementsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

}  // namespace engine
