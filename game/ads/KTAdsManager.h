#pragma once
// Adverts: the game's single entry point for interstitials, rewarded videos
// and the banner.
//
// KTAdsManager sits on one long-lived object together with one adapter per
// ad network (KTAdUnitsImplementation over the ad-unit SDK, then
// KTPlacementsImplementation over the placement SDK, in that priority). It
// reaches the networks only through BasicAdNetwork: it keeps the top network
// loading one interstitial and one rewarded video, falls through to the next
// network when a load fails, and queues the networks that hold a loaded
// advert, the top network's first. Interstitials show at most once every 15 s
// of game time, optionally over the game loader screen (Screen_GameLoader),
// which runs the caller's TapToContinueAction when the player taps continue.
// A video watched to the end runs the caller's reward once.
//
// The SDKs report on their own threads; the adapters hand every report to
// the main thread before it reaches them, so all of this runs on the main
// thread, one call at a time, without locks.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ads/BasicAdNetwork.h"
#include "game/ads/TapToContinueAction.h"

namespace game {

class KTAdsManager : public engine::Behaviour {
 public:
  using RewardedVideoAction = std::function<void()>;
  using AdNetworkList = std::vector<engine::Ref<BasicAdNetwork>>;

  // Highest priority first; absent until start-up builds them, fixed after.
  std::optional<AdNetworkList> interstitialImplementsPrioritized;
  // Networks holding a loaded advert, in showing order.
  AdNetworkList interstitialQueue;
  std::optional<AdNetworkList> videoAdImplementsPrioritized;
  AdNetworkList videoAdQueue;
  engine::Ref<BasicAdNetwork> bannerImplement;
  // In the authoring editor (see RunsInAuthoringEditor) a rewarded video pays at once.
  bool enableEditorTesting = false;

  static KTAdsManager* Instance() { return instance_.Get(); }

  // Stored under "showAdspf"; gates interstitials (and the banner), not videos.
  static bool showAds();
  static void showAds(bool value);

  // Shows an interstitial when one is loaded and none showed in the last
  // 15 s. With `showGameLoader` the continue action runs exactly once: at once
  // when nothing is shown, else from the loader screen behind the advert.
  void ShowInterstitialAd(bool showGameLoader, TapToContinueAction continueAction);
  // The first action runs once the video has been watched to the end; the
  // second (may be empty) at once when no video is ready.
  void ShowVideoAd(RewardedVideoAction p_rewardedVideoCompleteAction,
                   RewardedVideoAction p_rewardedVideoNotAvailableAction);
  bool IsVideoAdAvailable() const;
  void ShowBannerAd();
  void HideBannerAd();
  void DestroyBannerAd();

  // Reports from the adapters (main thread).
  void InterstitialLoadSuccess(BasicAdNetwork* p_adNetworkImplement);
  void InterstitialLoadFailed(BasicAdNetwork* p_adNetworkImplement);
  void InterstitialCompleted();
  // The network refused to show the interstitial it was asked to (another
  // advert was on the screen): it does not count as shown.
  void InterstitialShowFailed(BasicAdNetwork* p_adNetworkImplement);
  void VideoAdLoadSuccess(BasicAdNetwork* p_adNetworkImplement);
  void VideoAdLoadFailed(BasicAdNetwork* p_adNetworkImplement);
  void VideoAdCompleted(BasicAdNetwork* p_adNetworkImplement);

  // The authoring editor of the platforms the game ships on maps here onto a
  // desktop development build, or a world that says it is the editor.
  static bool RunsInAuthoringEditor();

 protected:
  void Awake() override;

 private:
  struct AdKind;
  static const AdKind kInterstitial;
  static const AdKind kVideo;

  // False for the copy a reloaded first scene brings, which requests nothing.
  bool IsTheInstance() const;
  void StartAdNetwork();
  engine::Routine StartRequestingAds();
  void RequestTopPriorityInterstitial();
  void RequestTopPriorityVideoAd();
  void ShowInterstitialWorker(bool showGameLoader, TapToContinueAction continueAction);
  void ShowGameLoader(TapToContinueAction continueAction);

  void RequestTopPriority(const AdKind& kind);
  void LoadSuccess(const AdKind& kind, BasicAdNetwork* network);
  void LoadFailed(const AdKind& kind, BasicAdNetwork* network);

  // The scaled clock when the last interstitial showed; -1 before the first.
  double timeInterstitialShown = -1;
  // What it was before the latest show, for a show the network refuses.
  double timeBeforeLastInterstitial = -1;
  RewardedVideoAction rewardedVideoCompleteAction;
  RewardedVideoAction rewardedVideoNotAvailableAction;

  static inline engine::Ref<KTAdsManager> instance_;
};

}  // namespace game
