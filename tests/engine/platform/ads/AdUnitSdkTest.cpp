/*
 * Checks how interstitial, rewarded and banner adverts report their loads and shows when the
 * simulator answers in place of a network. A typical test calls Simulate() to set mode and
 * latency, creates an advert, hooks its events into an Events tally, calls LoadAd() and then steps
 * the clock with Seconds() or Frames(). Full-screen adverts are closed through View(), which plays
 * the part of the player's tap. Tallies and scene objects are read after stepping, because the
 * answers arrive as the clock moves.
 */
#include "engine/platform/ads/AdUnitSdk.h"

#include <gmock/gmock.h>

#include <thread>

#include "AdSimulatorWorld.h"
#include "engine/platform/ads/BannerView.h"
#include "engine/platform/ads/InterstitialAd.h"
#include "engine/platform/ads/RewardedAd.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using Mode = AdSimulationSettings::Mode;

namespace {

// What one advert object reported.
struct Events {
  int loaded = 0;
  std::vector<AdError> failed;
  int opened = 0;
  int closed = 0;
  int rewards = 0;
  std::vector<AdError> failedToShow;

  // The handlers capture this and are not removed here, so the Events must stay at one address for
  // as long as the advert can still report.
  void Watch(AdUnitAd& ad) {
    ad.OnAdLoaded += [this] { ++loaded; };
    ad.OnAdFailedToLoad += [this](const AdError& e) { failed.push_back(e); };
  }
  void Watch(FullScreenAd& ad) {
    // The cast picks the base overload. Without it the call would resolve to this same function
    // and recurse without end.
    Watch(static_cast<AdUnitAd&>(ad));
    ad.OnAdOpening += [this] { ++opened; };
    ad.OnAdClosed += [this] { ++closed; };
    ad.OnAdFailedToShow += [this](const AdError& e) { failedToShow.push_back(e); };
  }
  void Watch(RewardedAd& ad) {
    Watch(static_cast<FullScreenAd&>(ad));
    ad.OnUserEarnedReward += [this](const RewardedAd::Reward&) { ++rewards; };
  }
};

class AdsUnitSdkTest : public AdSimulatorWorld {
 protected:
  // A filled interstitial or rewarded ad, loaded and watched.
  template <typename Ad>
  std::shared_ptr<Ad> Loaded(Events& events, const std::string& id = "unit") {
    // The caller must have run Simulate() first, with a latency below the 1.1 seconds stepped
    // here; the default of 1.0 fits. Watching comes before LoadAd() so that the load event is
    // counted too.
    auto ad = Ad::Create(id);
    events.Watch(*ad);
    ad->LoadAd(AdRequest{});
    Seconds(1.1);
    EXPECT_TRUE(ad->IsLoaded());
    return ad;
  }
};

}  // namespace

TEST_F(AdsUnitSdkTest, ALoadEndsAfterItsLatencyAsTheModeSays) {
  const struct {
    Mode mode;
    bool loaded;
    int errorCode;  // -1: no failure reported
  } cases[] = {
      {Mode::Test, true, -1},
      {Mode::NoFill, false, AdError::kNoFill},
      {Mode::Fail, false, AdError::kNetworkError},
      {Mode::Off, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(AdSimulationSettings::ModeName(c.mode));
    Simulate(Fixed(1.0, c.mode));
    Events events;
    auto ad = InterstitialAd::Create("unit");
    events.Watch(*ad);
    ad->LoadAd(AdRequest{});
    Seconds(0.9);
    EXPECT_EQ(events.loaded + events.failed.size(), 0u) << "answered before its latency";
    // A minute is far beyond the one-second latency, so it shows both that Off stays silent for
    // good and that the other modes answer once and not again.
    Seconds(60);
    EXPECT_EQ(ad->IsLoaded(), c.loaded);
    EXPECT_EQ(events.loaded, c.loaded ? 1 : 0);
    if (c.errorCode < 0) {
      EXPECT_TRUE(events.failed.empty());
    } else {
      // An assertion that ends the test is needed here, since the next lines index the first
      // element.
      ASSERT_EQ(events.failed.size(), 1u);
      EXPECT_EQ(events.failed[0].code, c.errorCode);
      EXPECT_FALSE(events.failed[0].message.empty());
    }
  }
}

TEST_F(AdsUnitSdkTest, OutcomesFollowTheRatesAndASeedRepeatsThem) {
  AdSimulationSettings settings = Fixed(0);
  settings.minLatency = 0.5;
  settings.maxLatency = 2.0;
  settings.fillRate = 0.5;
  settings.errorRate = 0.2;
  settings.seed = 7;
  // Each call configures the simulator again with the same seed, which has to restart the
  // sequence; otherwise the second 400 draws would carry on from the first and differ.
  auto draw = [&] {
    AdSimulator& simulator = Simulate(settings);
    std::vector<AdSimulator::LoadOutcome> outcomes;
    for (int i = 0; i < 400; ++i) outcomes.push_back(simulator.DrawLoad());
    return outcomes;
  };
  const auto first = draw();
  const auto again = draw();
  int counts[3] = {0, 0, 0};
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_GE(first[i].latency, 0.5);
    EXPECT_LE(first[i].latency, 2.0);
    EXPECT_EQ(first[i].latency, again[i].latency);
    EXPECT_EQ(first[i].result, again[i].result);
    // The result's numeric value is the index, so filled, no fill and error must be 0, 1 and 2.
    // Errors take 0.2 of 400, which is 80, and the fill rate splits the other 320 into 160 and
    // 160.
    ++counts[static_cast<int>(first[i].result)];
  }
  // 40% filled, 40% no fill, 20% errors, give or take.
  EXPECT_NEAR(counts[0], 160, 45);
  EXPECT_NEAR(counts[1], 160, 45);
  EXPECT_NEAR(counts[2], 80, 35);
}

TEST_F(AdsUnitSdkTest, AnEmptyAdUnitIdFailsAsAnInvalidRequest) {
  Simulate();
  Events events;
  auto ad = RewardedAd::Create("");
  events.Watch(*ad);
  ad->LoadAd(AdRequest{});
  Frames(2);
  ASSERT_EQ(events.failed.size(), 1u);
  EXPECT_EQ(events.failed[0].code, AdError::kInvalidRequest);
  EXPECT_THAT(events.failed[0].message, ::testing::HasSubstr("ad unit ID is empty"));
}

TEST_F(AdsUnitSdkTest, EveryLoadRequestIsRecordedWithItsExtrasAndTestDevices) {
  AdSimulator& simulator = Simulate();
  AdRequest request;
  request.AddExtra("npa", "1");
  request.AddTestDevice("PHONE-1");
  request.AddTestDevice("PHONE-2");
  // The returned adverts are not kept, and the log is read without stepping the clock, so a
  // request must be recorded during LoadAd() itself.
  InterstitialAd::Create("inter")->LoadAd(request);
  BannerView::Create("strip", AdSize::Banner(), AdPosition::Top)->LoadAd(AdRequest{});
  const auto loads = simulator.adUnits().loadRequests();
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].format, "interstitial");
  EXPECT_EQ(loads[0].adUnitId, "inter");
  EXPECT_EQ(loads[0].request.extras().at("npa"), "1");
  EXPECT_THAT(loads[0].request.testDevices(), ::testing::ElementsAre("PHONE-1", "PHONE-2"));
  EXPECT_EQ(loads[1].format, "banner");
  EXPECT_TRUE(loads[1].request.extras().empty());
}

TEST_F(AdsUnitSdkTest, EventsFireOnTheWorkerThread) {
  AdSimulationSettings settings = Fixed(0.5);
  settings.clock = AdClock::Stepped;
  Simulate(settings);
  std::thread::id loadedOn;
  auto ad = InterstitialAd::Create("unit");
  ad->OnAdLoaded += [&] { loadedOn = std::this_thread::get_id(); };
  ad->LoadAd(AdRequest{});
  Seconds(1);  // each frame waits for the worker's due work
  ASSERT_TRUE(ad->IsLoaded());
  // A default thread id belongs to no thread, so this line proves that the handler ran; the next
  // proves that it ran off the main thread.
  EXPECT_NE(loadedOn, std::thread::id{});
  EXPECT_NE(loadedOn, std::this_thread::get_id());
}

TEST_F(AdsUnitSdkTest, AnInterstitialOffersItsCloseButtonAfterTwoRealSecondsEvenInAPausedGame) {
  Simulate();
  Events events;
  auto ad = Loaded<InterstitialAd>(events);
  // Game time stands still from here on, so the countdown to the close button can advance on real
  // time alone.
  Time::timeScale(0);
  ad->Show();
  Frames(1);
  EXPECT_EQ(events.opened, 1);
  TestAdView& view = View();
  EXPECT_EQ(view.shown(), TestAdView::Kind::Interstitial);
  GameObject* closeButton = GameObject::Find("TestAdScreen/Button_CloseAd");
  EXPECT_EQ(closeButton, nullptr) << "the close button shows too early";
  Seconds(1.9);
  EXPECT_FALSE(view.Close());
  // 1.9 of the 2 seconds have gone, which leaves 0.1. The tolerance makes room for the single
  // frame stepped after Show().
  EXPECT_NEAR(view.closableIn(), 0.1, 0.02);
  Seconds(0.1);
  EXPECT_TRUE(view.CanClose());
  EXPECT_NE(GameObject::Find("TestAdScreen/Button_CloseAd"), nullptr);
  EXPECT_TRUE(view.Close());
  EXPECT_EQ(view.shown(), TestAdView::Kind::None);
  Frames(1);
  EXPECT_EQ(events.closed, 1);
  EXPECT_EQ(GameObject::Find("TestAdScreen"), nullptr);  // nothing left over the game

  ad->Show();  // an advert shows once
  Frames(1);
  EXPECT_EQ(events.failedToShow.size(), 1u);
  EXPECT_EQ(view.shown(), TestAdView::Kind::None);
}

TEST_F(AdsUnitSdkTest, ARewardedVideoPaysOnlyWhenWatchedToItsEnd) {
  const struct {
    double closeAfter;
    int rewards;
  } cases[] = {{0, 0}, {4.9, 0}, {5.0, 1}, {7, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.closeAfter);
    Simulate();
    Events events;
    auto ad = Loaded<RewardedAd>(events);
    ad->Show();
    TestAdView& view = View();
    EXPECT_TRUE(view.CanClose()) << "a rewarded video can be closed early";
    Seconds(c.closeAfter);
    // The video lasts 5 seconds: closing at 4.9 gives a progress of 0.98 and no reward, while 7 is
    // capped at 1.0 and pays once.
    EXPECT_NEAR(view.progress(), std::min(c.closeAfter / 5, 1.0), 0.01);
    EXPECT_TRUE(view.Close());
    Frames(1);
    EXPECT_EQ(events.rewards, c.rewards);
    EXPECT_EQ(events.closed, 1);
  }
}

TEST_F(AdsUnitSdkTest, AShowMeetingAnotherAdvertOnTheScreenFails) {
  Simulate();
  Events first, second;
  auto a = Loaded<InterstitialAd>(first, "a");
  auto b = Loaded<RewardedAd>(second, "b");
  // No frame passes between the two shows, so the first must claim the screen at once for the
  // second to be refused.
  a->Show();
  b->Show();
  Frames(1);
  EXPECT_EQ(second.failedToShow.size(), 1u);
  EXPECT_EQ(View().advert().name, "a");
  EXPECT_TRUE(b->IsLoaded()) << "a failed show keeps the advert";
}

TEST_F(AdsUnitSdkTest, ABannerShowsOnceLoadedAtItsPositionAndHidesWithoutUnloading) {
  AdSimulator& simulator = Simulate();
  auto banner = BannerView::Create("strip", AdSize::Banner(), AdPosition::Bottom);
  banner->LoadAd(AdRequest{});
  Frames(1);
  EXPECT_FALSE(banner->IsVisible());
  EXPECT_EQ(GameObject::Find("TestBanner"), nullptr);
  Seconds(1.1);
  EXPECT_TRUE(banner->IsVisible());
  GameObject* strip = GameObject::Find("TestBanner");
  ASSERT_NE(strip, nullptr);
  auto* rect = static_cast<RectTransform*>(strip->transform());
  // An anchor and pivot of (0.5, 0) hold the strip by the middle of its lower edge to the middle
  // of the screen's bottom.
  EXPECT_EQ(rect->anchorMin(), Vector2(0.5f, 0));
  EXPECT_EQ(rect->pivot(), Vector2(0.5f, 0));
  banner->Hide();
  Frames(1);
  EXPECT_FALSE(banner->IsVisible());
  EXPECT_EQ(GameObject::Find("TestBanner"), nullptr);
  banner->Show();
  Frames(1);
  EXPECT_NE(GameObject::Find("TestBanner"), nullptr);
  // Still a single request after Hide() and Show(), so the banner came back from the load it
  // already had.
  EXPECT_EQ(simulator.adUnits().loadRequests().size(), 1u);
}
