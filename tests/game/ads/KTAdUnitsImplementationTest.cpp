/*
 * Checks the ad-unit adapter inside the ads scene, where it runs beside the placement adapter, a
 * real manager and a simulated network. Each test builds the scene, moves time on with Seconds or
 * Frames, asks the manager or the adapter for an advert, and then reads the outcome from the SDK's
 * recorded loads and banners, the advert on screen, the manager's queues and the captured log.
 * Answers from the network take effect only when a frame runs, so a test has to pass frames
 * between an event and the check on it.
 */
#include "game/ads/KTAdUnitsImplementation.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "AdsSceneWorld.h"
#include "engine/platform/ads/AdUnitSdk.h"
#include "engine/platform/ads/BannerView.h"

using namespace engine;
using namespace game;
using ::testing::ElementsAre;

namespace {

class KTAdsUnitsAdapterTest : public AdsSceneWorld {
 protected:
  // Returned by value, so a result kept in a test is a snapshot that later requests do not change.
  std::vector<AdUnitSdk::LoadRequest> Loads() { return AdUnitSdk::Current().loadRequests(); }
  // Gives the lines logged since the caller noted the capture's size. The count must come from the
  // same capture: after a ClearCapture it could lie past the end and the iterator range would be
  // invalid.
  static std::vector<std::string> LogLinesFrom(size_t first) {
    const auto all = Debug::Captured();
    return {all.begin() + static_cast<std::ptrdiff_t>(first), all.end()};
  }
};

}  // namespace

TEST_F(KTAdsUnitsAdapterTest, TheAdUnitNetworkLeadsBothListsAndShowsTheBanner) {
  Build();
  // Checked with ASSERT because the next lines dereference the list.
  ASSERT_TRUE(manager->interstitialImplementsPrioritized);
  EXPECT_THAT(*manager->interstitialImplementsPrioritized,
              ElementsAre(Ref<BasicAdNetwork>(adUnits), Ref<BasicAdNetwork>(placements)));
  EXPECT_THAT(*manager->videoAdImplementsPrioritized,
              ElementsAre(Ref<BasicAdNetwork>(adUnits), Ref<BasicAdNetwork>(placements)));
  EXPECT_EQ(manager->bannerImplement.Get(), adUnits);
  Seconds(1.1);
  EXPECT_TRUE(AdUnitSdk::Current().initialized()) << "started when the adapter starts";
}

TEST_F(KTAdsUnitsAdapterTest, EveryAdUnitRequestCarriesNpaAndAllTestDevices) {
  testDevices = {"PHONE-1", "TABLET-7"};
  Build();
  // Just past the one-second start-up wait, so the interstitial and the video have been requested
  // before the banner. That fixes the order checked below.
  Seconds(1.05);
  manager->ShowBannerAd();
  const auto loads = Loads();
  ASSERT_EQ(loads.size(), 3u);
  std::vector<std::string> formats;
  for (const auto& load : loads) {
    SCOPED_TRACE(load.format);
    formats.push_back(load.format);
    EXPECT_EQ(load.request.extras(), (std::map<std::string, std::string>{{"npa", "1"}}));
    EXPECT_THAT(load.request.testDevices(), ElementsAre("PHONE-1", "TABLET-7"));
  }
  EXPECT_THAT(formats, ElementsAre("interstitial", "rewarded", "banner"));
  EXPECT_THAT(loads[0].adUnitId, "interstitial");
  EXPECT_THAT(loads[1].adUnitId, "rewarded");
}

TEST_F(KTAdsUnitsAdapterTest, ARequestWhileOneIsUnderWayOnlyLogsItsEntry) {
  Build();
  const struct {
    void (KTAdUnitsImplementation::*request)();
    const char* entry;
  } cases[] = {{&KTAdUnitsImplementation::RequestInterstitial, "KT LOG Units - RequestInterstitial"},
               {&KTAdUnitsImplementation::RequestVideoAd, "KT LOG Units - RequestVideoAd"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    (adUnits->*c.request)();
    const size_t loads = Loads().size();
    const size_t logged = Debug::Captured().size();
    (adUnits->*c.request)();
    EXPECT_EQ(Loads().size(), loads);
    EXPECT_THAT(LogLinesFrom(logged), ElementsAre(c.entry));
  }
}

TEST_F(KTAdsUnitsAdapterTest, TheBannerIsMadeOnceThenOnlyHiddenAndShownAgain) {
  Build();
  KTAdsManager::showAds(false);
  // With adverts switched off, ShowBannerAd still reaches the adapter, which logs its entry and
  // stops before making a view.
  size_t logged = Debug::Captured().size();
  manager->ShowBannerAd();
  EXPECT_THAT(LogLinesFrom(logged), ElementsAre("KT LOG - Units - RequestBanner"));
  EXPECT_TRUE(AdUnitSdk::Current().banners().empty());

  KTAdsManager::showAds(true);
  manager->ShowBannerAd();
  ASSERT_EQ(AdUnitSdk::Current().banners().size(), 1u);
  std::shared_ptr<BannerView> banner = AdUnitSdk::Current().banners()[0];
  EXPECT_EQ(banner->adUnitId(), "banner");
  EXPECT_EQ(banner->position(), AdPosition::Bottom);
  EXPECT_TRUE(Debug::AnyCapturedMatches("^KT LOG Units - BannerRequested$"));
  // Besides letting the banner appear, this passes the one-second mark at which the interstitial
  // and the video are requested. Those two are part of the three loads counted at the end.
  Seconds(1.1);
  EXPECT_TRUE(banner->IsVisible());

  manager->HideBannerAd();
  EXPECT_FALSE(banner->IsVisible());
  // Counted again here so that the lines of the first show and of the hide stay out of the
  // comparison.
  logged = Debug::Captured().size();
  manager->ShowBannerAd();
  EXPECT_TRUE(banner->IsVisible());
  EXPECT_THAT(LogLinesFrom(logged), ElementsAre("KT LOG - Units - RequestBanner", "KT LOG Units - Show Banner"));
  EXPECT_EQ(AdUnitSdk::Current().banners().size(), 1u);
  EXPECT_EQ(Loads().size(), 3u) << "interstitial, video and the one banner load";
}

TEST_F(KTAdsUnitsAdapterTest, AnInterstitialShowsOverTheLoaderAndTheTapContinuesAfterItCloses) {
  Build();
  Seconds(2.1);  // asked at 1 s, loaded a second later
  ASSERT_TRUE(adUnits->IsInterstitialLoaded());
  int continues = 0;
  manager->ShowInterstitialAd(true, [&] { ++continues; });
  TestAdView& view = View();
  EXPECT_EQ(view.shown(), TestAdView::Kind::Interstitial);
  EXPECT_EQ(view.advert().name, "interstitial") << "the top network's advert";
  EXPECT_TRUE(LoaderIsOpen());
  Seconds(2);
  ASSERT_TRUE(view.Close());
  // The close comes back through the main thread, so the manager hears of it only once frames have
  // run.
  Frames(2);
  EXPECT_TRUE(Debug::AnyCapturedMatches("^KT LOG - InterstitialCompleted$"));
  // Closing the advert does not run the continue action. The loader underneath holds it until the
  // player taps.
  EXPECT_EQ(continues, 0);
  TapContinue();
  EXPECT_EQ(continues, 1);
}

TEST_F(KTAdsUnitsAdapterTest, AnInterstitialAskedForOverARewardedVideoStaysLoadedAndShowsLater) {
  Build();
  Seconds(2.1);
  ASSERT_TRUE(adUnits->IsInterstitialLoaded());
  manager->ShowVideoAd([] {}, nullptr);
  ASSERT_EQ(View().shown(), TestAdView::Kind::Rewarded);
  manager->ShowInterstitialAd(false, nullptr);
  Frames(3);  // the SDK's refusal comes back through the main thread
  EXPECT_TRUE(Debug::AnyCapturedMatches("^KT LOG - InterstitialShowFailed$"));
  EXPECT_TRUE(adUnits->IsInterstitialLoaded());
  // The refused show had taken the adapter out of the queue, and the failure report puts it back
  // exactly once.
  EXPECT_EQ(Queued(manager->interstitialQueue, adUnits), 1);
  // Long enough to watch the video, but far below the 15 s interval. If the refused show had
  // started that interval, the second ask, a little over five seconds later, would show nothing.
  Seconds(5.2);
  ASSERT_TRUE(View().Close());
  Frames(2);
  manager->ShowInterstitialAd(false, nullptr);
  EXPECT_EQ(View().shown(), TestAdView::Kind::Interstitial) << "no 15 s wait after a refused show";
}

// The show at 2.1 s also requests the next interstitial, which has loaded by 3.2 s while the first
// is still on screen. The close event of the first must therefore leave the loaded flag alone and
// send no further request.
TEST_F(KTAdsUnitsAdapterTest, TheShownInterstitialClosingKeepsTheNextOneThatLoadedMeanwhile) {
  Build();
  Seconds(2.1);
  manager->ShowInterstitialAd(false, nullptr);
  Seconds(1.1);  // the next one, asked for at the show, has loaded
  ASSERT_TRUE(adUnits->IsInterstitialLoaded());
  // Taken after the follow-up request, so any increase can only come from the close.
  const size_t loads = Loads().size();
  Seconds(1);
  ASSERT_TRUE(View().Close());
  Frames(2);
  EXPECT_TRUE(Debug::AnyCapturedMatches("^KT LOG Units - OnInterstitialCompleted$"));
  EXPECT_TRUE(adUnits->IsInterstitialLoaded());
  EXPECT_EQ(Loads().size(), loads) << "the loaded one was thrown away for a new request";
}

TEST_F(KTAdsUnitsAdapterTest, ARewardedVideoPaysOnceWhenWatchedAndNothingWhenSkipped) {
  const struct {
    double watch;
    // One second of watching counts as a skip and pays nothing, while 5.2 s reaches the end and
    // pays once.
    int rewards;
  } cases[] = {{1.0, 0}, {5.2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.watch);
    Build();
    Seconds(2.1);
    ASSERT_TRUE(adUnits->IsVideoAdLoaded());
    int rewards = 0;
    manager->ShowVideoAd([&] { ++rewards; }, nullptr);
    EXPECT_EQ(View().advert().name, "rewarded");
    Seconds(c.watch);
    ASSERT_TRUE(View().Close());
    Frames(2);
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(Debug::AnyCapturedMatches("^KT LOG Units - OnRewardedVideoAdCompleted$"), c.rewards > 0);
    // The manager outlasts a scene load, so one left alive would make the next case's manager a
    // surplus copy that removes itself. The frame lets the removal take effect, and clearing the
    // log keeps this case's lines out of the next case's match.
    Destroy(manager->gameObject());
    Frames(1);
    Debug::ClearCapture();
  }
}

TEST_F(KTAdsUnitsAdapterTest, WorkerThreadEventsReachTheAdaptersAndManagerOnlyOnTheMainThread) {
  AdSimulationSettings settings = Fixed(0);
  settings.clock = AdClock::Wall;  // a free-running network thread
  settings.rewardedLength = 0.5;
  // No placements: their instant ready reports would have the manager ask
  // the ad-unit adapter for an interstitial before it has started.
  settings.placements.clear();
  Build(settings);
  AdWorker& network = world.Subsystem<AdSimulator>().worker();
  // Asked directly instead of waiting for start-up, so both answers are produced before a single
  // frame has run.
  adUnits->RequestInterstitial();
  adUnits->RequestVideoAd();
  ASSERT_TRUE(network.WaitUntilIdle(std::chrono::seconds(5)));
  // The network has answered on its thread; nothing of ours has run yet.
  EXPECT_TRUE(adUnits->IsInterstitialRequested());
  EXPECT_FALSE(adUnits->IsInterstitialLoaded());
  EXPECT_FALSE(adUnits->IsVideoAdLoaded());
  EXPECT_EQ(Queued(manager->interstitialQueue, adUnits), 0);
  EXPECT_EQ(Queued(manager->videoAdQueue, adUnits), 0);
  Frames(1);  // handed over at the start of the frame
  EXPECT_TRUE(adUnits->IsInterstitialLoaded());
  EXPECT_TRUE(adUnits->IsVideoAdLoaded());
  EXPECT_EQ(Queued(manager->interstitialQueue, adUnits), 1);
  ASSERT_EQ(Queued(manager->videoAdQueue, adUnits), 1);
  EXPECT_EQ(manager->videoAdQueue.front().Get(), adUnits);

  // Written inside the reward callback and compared with the test's own thread, which is the one
  // that runs the frames.
  std::thread::id rewardedOn;
  int rewards = 0;
  manager->ShowVideoAd(
      [&] {
        rewardedOn = std::this_thread::get_id();
        ++rewards;
      },
      nullptr);
  // 0.6 s outlasts the rewarded length of 0.5 s set above.
  Seconds(0.6);  // the video has run to its end: the reward went through the network thread
  ASSERT_TRUE(network.WaitUntilIdle(std::chrono::seconds(5)));
  Frames(1);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(rewardedOn, std::this_thread::get_id());
  // The video is closed only now, so the reward was paid at its end and did not wait for the
  // close.
  EXPECT_TRUE(View().Close());
}
