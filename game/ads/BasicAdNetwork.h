#pragma once
// The adapter interface the ads manager speaks to every ad network through.
// The base does nothing and answers false; an adapter overrides what its
// network offers, keeps its own requested/loaded state, and reports load
// results, closed interstitials and watched videos back to the KTAdsManager
// on its own object.
#include "engine/core/Behaviour.h"

namespace game {

class BasicAdNetwork : public engine::Behaviour {
 public:
  virtual void InitializeAdNetwork() {}
  virtual void RequestBanner() {}
  virtual void DestroyBanner() {}
  virtual void RequestInterstitial() {}
  virtual void RequestVideoAd() {}
  virtual void ShowInterstitialAd() {}
  virtual void ShowVideoAd() {}
  virtual void ShowForcedInterstitial() {}
  virtual void ShowForcedVideoAd() {}
  virtual bool IsInterstitialRequested() { return false; }
  virtual bool IsInterstitialLoaded() { return false; }
  virtual bool IsVideoAdRequested() { return false; }
  virtual bool IsVideoAdLoaded() { return false; }
};

}  // namespace game
