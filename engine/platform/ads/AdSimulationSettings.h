#pragma once
// How the simulated ad networks behave: how long a load takes, how often it
// is filled or fails, how the shown test adverts time out, and which clock
// their worker runs on. `--ads test|off|fail|nofill` picks one of the presets.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/ads/AdWorker.h"

namespace engine {

struct AdSimulationSettings {
  enum class Mode {
    Test,    // every load is filled
    Off,     // requests are taken and never answered: no advert ever shows
    Fail,    // every load ends in a network error
    NoFill,  // every load is answered with "no fill"
  };
  // A placement as the placement network's dashboard knows it.
  struct Placement {
    std::string id;
    bool rewarded = false;
  };

  AdClock clock = AdClock::Synchronous;
  uint32_t seed = 1;
  bool answers = true;    // false: loads never complete
  double errorRate = 0;   // share of loads that fail with a network error
  double fillRate = 1;    // share of the other loads that are filled
  double minLatency = 0.5;
  double maxLatency = 2.0;
  // The placement network loads a placement again this long after a failure.
  double placementRetrySeconds = 30;
  // Real seconds before a test interstitial offers its close button.
  double interstitialCloseAfter = 2;
  // Real seconds a test rewarded video plays before it pays.
  double rewardedLength = 5;
  std::vector<Placement> placements{{"video", false}, {"rewardedVideo", true}};

  static AdSimulationSettings ForMode(Mode mode);
  // Accepts "test", "off", "fail" and "nofill".
  static bool ParseMode(std::string_view text, Mode& out);
  static const char* ModeName(Mode mode);
};

}  // namespace engine
