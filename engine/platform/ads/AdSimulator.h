#pragma once
// The two ad network SDKs the game talks to, simulated in-process since the
// real ones exist only on phones. One AdSimulator per World (a subsystem)
// holds:
//
//   AdWorker           the SDKs' thread: loads finish and events fire there
//   AdUnitSdk          the ad-unit network: BannerView, InterstitialAd and
//                      RewardedAd by ad-unit ID, loaded with an AdRequest
//   PlacementSdk       the placement network: loads its placements by itself
//                      once initialised and reports to PlacementListeners
//   TestAdView         the test adverts they show, drawn over everything
//   AdScriptCommands   "ad close", "expect ad shown ..." for test scripts
//
// Every event an SDK reports arrives on the worker thread; listeners hand it
// to the main thread with MainThreadRelay (or MainThreadPlacementListener)
// before touching anything else. How loads end (filled, no fill, error) and
// how long they take comes from AdSimulationSettings, drawn from the
// simulator's own seeded random source so a seed gives the same run.
#include <memory>
#include <mutex>
#include <random>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/platform/ads/AdSimulationSettings.h"
#include "engine/platform/ads/AdWorker.h"

namespace engine {

class AdUnitSdk;
class PlacementSdk;
class TestAdView;

class AdSimulator : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::AdSimulator;
  // How one load ends, and when.
  struct LoadOutcome {
    enum class Result { Filled, NoFill, Error };
    bool answered = true;  // false: it never ends
    Result result = Result::Filled;
    double latency = 0;
  };

  AdSimulator();
  ~AdSimulator() override;

  // The current world's simulator, made on first use with the default settings.
  static AdSimulator& Current();

  // Starts afresh with these settings: the worker is replaced (work still
  // pending is dropped) and both SDKs start uninitialised.
  void Configure(const AdSimulationSettings& settings);
  const AdSimulationSettings& settings() const { return settings_; }

  AdWorker& worker() { return *worker_; }
  AdUnitSdk& adUnits() { return *adUnits_; }
  PlacementSdk& placements() { return *placements_; }
  // The on-screen test adverts; made on first use (main thread).
  TestAdView& view();
  TestAdView* viewIfMade() const { return view_.Get(); }

  // Any thread.
  LoadOutcome DrawLoad();

  // Moves a stepped or synchronous worker to the world's real-time clock.
  void OnInput() override;

 private:
  AdSimulationSettings settings_;
  std::mutex randomMutex_;
  std::mt19937 random_;
  std::unique_ptr<AdUnitSdk> adUnits_;
  std::unique_ptr<PlacementSdk> placements_;
  Ref<TestAdView> view_;
  std::unique_ptr<AdWorker> worker_;  // last: its thread goes before the SDKs it calls
};

}  // namespace engine
