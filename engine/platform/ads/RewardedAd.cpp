/*
 * Creates rewarded ads that are owned by a shared_ptr from the start, and fires the reward event
 * with a default Reward.
 */
#include "engine/platform/ads/RewardedAd.h"

namespace engine {

RewardedAd::RewardedAd(const std::string& adUnitId) : FullScreenAd("rewarded", adUnitId, TestAdView::Kind::Rewarded) {}

std::shared_ptr<RewardedAd> RewardedAd::Create(const std::string& adUnitId) {
  return std::shared_ptr<RewardedAd>(new RewardedAd(adUnitId));
}

void RewardedAd::RewardEarned() {
  // The captured pointer keeps the ad alive until the event has run.
  auto self = std::static_pointer_cast<RewardedAd>(shared_from_this());
  Fire([self] { self->OnUserEarnedReward.Invoke(Reward{}); });
}

}  // namespace engine
