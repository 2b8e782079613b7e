/*
 * Keeps the ad-unit network's start-up flag, its log of load requests and weak references to its
 * banners, all under one mutex because several threads may reach them. Adverts report in through
 * RecordLoad and TrackBanner; readers get copies and so hold no lock while they go through them.
 */
#include "engine/platform/ads/AdUnitSdk.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/platform/ads/AdSimulator.h"

namespace engine {
namespace {
constexpr size_t kKeptLoads = 512;
}  // namespace

AdUnitSdk::AdUnitSdk(AdSimulator& simulator) : simulator_(simulator) {}

AdUnitSdk& AdUnitSdk::Current() { return AdSimulator::Current().adUnits(); }

void AdUnitSdk::Initialize(std::function<void()> onComplete) {
  // The task holds a bare `this`, which works because AdSimulator stops the worker before it
  // replaces or destroys the SDK.
  simulator_.worker().Schedule(simulator_.settings().minLatency, [this, onComplete = std::move(onComplete)] {
    {
      // Released before the callback, so `onComplete` may call initialized().
      std::lock_guard lock(mutex_);
      if (initialized_) return;
      initialized_ = true;
    }
    Debug::LogDebug("Ad-unit SDK initialised");
    if (onComplete) onComplete();
  });
}

bool AdUnitSdk::initialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

std::vector<AdUnitSdk::LoadRequest> AdUnitSdk::loadRequests() const {
  std::lock_guard lock(mutex_);
  return loads_;
}

std::vector<std::shared_ptr<BannerView>> AdUnitSdk::banners() const {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<BannerView>> out;
  for (const auto& weak : banners_) {
    if (auto banner = weak.lock()) out.push_back(std::move(banner));
  }
  return out;
}

void AdUnitSdk::RecordLoad(LoadRequest request) {
  std::lock_guard lock(mutex_);
  // A record for tests and diagnostics; a long session keeps the recent ones.
  if (loads_.size() >= kKeptLoads) loads_.erase(loads_.begin());
  loads_.push_back(std::move(request));
}

void AdUnitSdk::TrackBanner(const std::shared_ptr<BannerView>& banner) {
  std::lock_guard lock(mutex_);
  // banners() only skips expired entries; dropping them here keeps the list from growing with
  // every banner made.
  std::erase_if(banners_, [](const std::weak_ptr<BannerView>& b) { return b.expired(); });
  banners_.push_back(banner);
}

}  // namespace engine
