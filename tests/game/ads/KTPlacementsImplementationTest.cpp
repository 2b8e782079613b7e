/*
 * Checks the placement adapter, which learns about adverts by listening to the SDK instead of
 * getting an answer to each request. Most tests build a scene whose networks stay silent and call
 * the adapter's listener methods directly, then compare its four flags, the manager's queues and
 * the log. Others let the simulated network run, to see the same rules hold for an advert on
 * screen or an error that comes from the SDK.
 */
#include "game/ads/KTPlacementsImplementation.h"

#include <gmock/gmock.h>

#include "AdsSceneWorld.h"
#include "engine/platform/ads/PlacementSdk.h"

using namespace engine;
using namespace game;
using Mode = AdSimulationSettings::Mode;

namespace {

class KTAdsPlacementsAdapterTest : public AdsSceneWorld {
 protected:
  // Networks that never answer: only what the test reports happens.
  void BuildQuiet() { Build(Fixed(1.0, Mode::Off)); }
  // The flags are compared as a whole, so a test also notices a change in the kind it did not
  // touch. Of fills them by position and must keep this order.
  struct Flags {
    bool interstitialRequested, interstitialLoaded, videoRequested, videoLoaded;
    bool operator==(const Flags&) const = default;
  };
  Flags Of(BasicAdNetwork* n) const {
    return {n->IsInterstitialRequested(), n->IsInterstitialLoaded(), n->IsVideoAdRequested(), n->IsVideoAdLoaded()};
  }
};

}  // namespace

TEST_F(KTAdsPlacementsAdapterTest, ItListensFromStartUpUntilItGoes) {
  BuildQuiet();
  PlacementSdk& sdk = PlacementSdk::Current();
  EXPECT_EQ(sdk.ListenerCount(), 1u);
  EXPECT_TRUE(sdk.isInitialized());
  EXPECT_EQ(sdk.gameId(), "game");
  EXPECT_TRUE(sdk.testMode());
  // Removing the ads object must also take the adapter off the SDK's listeners, or later reports
  // would go to an object that is gone.
  Destroy(manager->gameObject());
  Frames(1);
  EXPECT_EQ(sdk.ListenerCount(), 0u);
}

TEST_F(KTAdsPlacementsAdapterTest, ARequestOnlyMarksThePlacementAsWanted) {
  BuildQuiet();
  placements->RequestInterstitial();
  placements->RequestVideoAd();
  EXPECT_EQ(Of(placements), (Flags{true, false, true, false}));
  // The request changes the adapter's own flags but does not make the placement ready. That takes
  // a report from the SDK.
  EXPECT_FALSE(PlacementSdk::Current().IsReady("video"));
}

TEST_F(KTAdsPlacementsAdapterTest, EveryReadyReportQueuesTheAdapterAgainAndOthersAreIgnored) {
  BuildQuiet();
  placements->OnPlacementsReady("rewardedVideo");
  placements->OnPlacementsReady("rewardedVideo");
  placements->OnPlacementsReady("video");
  placements->OnPlacementsReady("somewhereElse");
  // Repeated reports are not merged, so two of them give two entries, while the loaded flag simply
  // stays set. The unknown placement changes neither queues nor flags.
  EXPECT_EQ(Queued(manager->videoAdQueue, placements), 2);
  EXPECT_EQ(Queued(manager->interstitialQueue, placements), 1);
  EXPECT_EQ(Of(placements), (Flags{false, true, false, true}));
}

TEST_F(KTAdsPlacementsAdapterTest, AnyFinishedShowLeavesBothKindsIdle) {
  BuildQuiet();
  placements->OnPlacementsReady("rewardedVideo");
  placements->OnPlacementsReady("video");
  // Only the interstitial placement ends here, and by a skip, yet the rewarded one loses its
  // loaded flag too and the manager is still told of a completed interstitial.
  placements->OnPlacementsDidFinish("video", ShowResult::Skipped);
  EXPECT_EQ(Of(placements), (Flags{false, false, false, false}));
  EXPECT_TRUE(Debug::AnyCapturedMatches("^KT LOG - InterstitialCompleted$"));
}

TEST_F(KTAdsPlacementsAdapterTest, OnlyAFinishedRewardedPlacementPays) {
  const struct {
    const char* placement;
    ShowResult result;
    int rewards;
  } cases[] = {
      {"rewardedVideo", ShowResult::Finished, 1},
      {"rewardedVideo", ShowResult::Skipped, 0},
      {"rewardedVideo", ShowResult::Failed, 0},
      {"video", ShowResult::Finished, 0},
  };
  BuildQuiet();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placement + std::string(" ") + std::to_string(static_cast<int>(c.result)));
    int rewards = 0;
    manager->ShowVideoAd([&] { ++rewards; }, nullptr);  // nothing ready: the reward waits
    // The last case has a reward waiting and a finished show, but of the wrong placement. Both the
    // placement and the result must match before anything is paid.
    placements->OnPlacementsDidFinish(c.placement, c.result);
    EXPECT_EQ(rewards, c.rewards);
  }
}

TEST_F(KTAdsPlacementsAdapterTest, ASkippedRewardedPlacementOnScreenPaysNothing) {
  const struct {
    double watch;
    int rewards;
  } cases[] = {{2.0, 0}, {5.1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.watch);
    if (manager) {
      Destroy(manager->gameObject());
      Frames(1);
    }
    Build();
    // The ad-unit adapter leads the list, so its video would be shown if it were loaded. It is
    // requested at 1 s and needs about another second, so at 1.5 s the queue holds the placement
    // adapter alone.
    Seconds(1.5);  // the placements are ready; the ad-unit video is still loading
    ASSERT_EQ(manager->videoAdQueue.size(), 1u);
    int rewards = 0;
    manager->ShowVideoAd([&] { ++rewards; }, nullptr);
    ASSERT_EQ(View().advert().name, "rewardedVideo");
    Seconds(c.watch);
    ASSERT_TRUE(View().Close());
    Frames(2);
    EXPECT_EQ(rewards, c.rewards);
  }
}

TEST_F(KTAdsPlacementsAdapterTest, AnSdkErrorFailsBothKindsThenLeavesThemRequested) {
  BuildQuiet();
  // The ad-unit network is busy with both kinds: the fall-through reaches us.
  adUnits->RequestInterstitial();
  adUnits->RequestVideoAd();
  // Gives the adapter a loaded interstitial, so the check below shows that an error also takes
  // back an advert already reported as ready.
  placements->OnPlacementsReady("video");
  // Drops the lines of the set-up, so the matches below can only come from the error.
  Debug::ClearCapture();
  placements->OnPlacementsDidError("No fill");
  EXPECT_EQ(Of(placements), (Flags{true, false, true, false}));
  EXPECT_TRUE(Debug::AnyCapturedMatches("^KT LOG - VideoAdLoadFailed$"));
  EXPECT_TRUE(Debug::AnyCapturedMatches("^KT LOG - InterstitialLoadFailed$"));
  // The scan saw our flags as they were (idle video): we were asked again.
  EXPECT_TRUE(Debug::AnyCapturedMatches("^KT LOG - VideoFailedRequestedAgain$"));
}

// Reaches the same final flags as the direct call above, but with the error delivered by the
// simulated network through the SDK.
TEST_F(KTAdsPlacementsAdapterTest, ThroughTheNetworkAnErrorLeavesBothKindsRequested) {
  Build(Fixed(1.0, Mode::NoFill));
  Seconds(1.1);
  EXPECT_EQ(Of(placements), (Flags{true, false, true, false}));
}
