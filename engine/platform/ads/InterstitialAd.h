#pragma once
// A full-screen ad-unit advert the player closes after a few seconds.
#include <memory>
#include <string>

#include "engine/platform/ads/FullScreenAd.h"

namespace engine {

class InterstitialAd : public FullScreenAd {
 public:
  static std::shared_ptr<InterstitialAd> Create(const std::string& adUnitId);

 private:
  explicit InterstitialAd(const std::string& adUnitId);
};

}  // namespace engine
