#pragma once
// What every ad-unit advert shares: its ad-unit ID and format, loading with
// a request, and the two load events. A load ends on the worker thread after
// the simulated latency, filled or failed as the settings draw it; a load with
// an empty ad-unit ID fails at once as an invalid request.
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/ads/AdError.h"
#include "engine/platform/ads/AdEvent.h"
#include "engine/platform/ads/AdRequest.h"

namespace engine {

class AdSimulator;

class AdUnitAd : public std::enable_shared_from_this<AdUnitAd> {
 public:
  virtual ~AdUnitAd() = default;
  AdUnitAd(const AdUnitAd&) = delete;
  AdUnitAd& operator=(const AdUnitAd&) = delete;

  const std::string& adUnitId() const { return adUnitId_; }
  const std::string& format() const { return format_; }
  bool IsLoaded() const;

  // Main thread.
  void LoadAd(const AdRequest& request);

  AdEvent<> OnAdLoaded;
  AdEvent<AdError> OnAdFailedToLoad;

 protected:
  // Made on the main thread, with the current world's simulator.
  AdUnitAd(std::string format, std::string adUnitId);
  AdSimulator& simulator() const { return *simulator_; }
  // Takes the loaded advert for a show: true when there was one.
  bool Consume();
  // Any thread: fires an event of this advert on the worker, keeping it alive till then.
  void Fire(std::function<void()> fire);

 private:
  void FinishLoad(bool filled, const AdError& error);

  AdSimulator* simulator_;
  const std::string format_;
  const std::string adUnitId_;
  mutable std::mutex mutex_;
  bool loaded_ = false;
};

}  // namespace engine
