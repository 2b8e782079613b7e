#pragma once
// The simulated placement network. Once initialised with the game's ID it
// loads every placement of its dashboard by itself and reports each ready one
// to its listeners; a failed load is reported as an error and tried again
// later; a shown placement reports its start and how it finished, then loads
// again. All reports come from the worker thread.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/ads/PlacementListener.h"

namespace engine {

class AdSimulator;

class PlacementSdk {
 public:
  explicit PlacementSdk(AdSimulator& simulator);
  static PlacementSdk& Current();

  // Any thread.
  void AddListener(std::shared_ptr<PlacementListener> listener);
  void RemoveListener(const std::shared_ptr<PlacementListener>& listener);
  size_t ListenerCount() const;

  // Main thread. A second call changes nothing; an empty game ID is reported
  // as an error and loads nothing.
  void Initialize(const std::string& gameId, bool testMode);
  bool isInitialized() const;
  bool testMode() const;
  std::string gameId() const;
  bool IsReady(const std::string& placementId) const;
  // Main thread. A placement that is unknown or not ready finishes as Failed.
  void Show(const std::string& placementId);

 private:
  struct Placement {
    std::string id;
    bool rewarded = false;
    bool ready = false;
  };
  void Load(const std::string& placementId);
  void FinishLoad(const std::string& placementId, bool filled, const std::string& error);
  void FinishShow(const std::string& placementId, ShowResult result);
  void Emit(const std::function<void(PlacementListener&)>& report);
  Placement* FindLocked(const std::string& placementId);
  const Placement* FindLocked(const std::string& placementId) const;

  AdSimulator& simulator_;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<PlacementListener>> listeners_;
  std::vector<Placement> placements_;
  bool initialized_ = false;
  bool testMode_ = false;
  std::string gameId_;
};

}  // namespace engine
