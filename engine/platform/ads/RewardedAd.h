#pragma once
// A full-screen ad-unit video that pays the player once it has run to its
// end; closed earlier it pays nothing.
#include <memory>
#include <string>

#include "engine/platform/ads/FullScreenAd.h"

namespace engine {

class RewardedAd : public FullScreenAd {
 public:
  struct Reward {
    std::string type = "reward";
    double amount = 1;
  };

  static std::shared_ptr<RewardedAd> Create(const std::string& adUnitId);

  AdEvent<Reward> OnUserEarnedReward;

 protected:
  void RewardEarned() override;

 private:
  explicit RewardedAd(const std::string& adUnitId);
};

}  // namespace engine
