/*
 * Tests the manager's own rules with two scripted networks in place of real adapters: start-up,
 * queue order, the 15 s interval, fall-through after a failure, rewards, the loader and the
 * banner. Build registers and loads a small scene, and the test then plays the network's side by
 * calling the fakes' load, close and watched methods, which report to the manager on the same
 * object. The results are read from the fakes' counters, the shared call list and the manager's
 * queues. Start-up requests leave one second after Build, so a test that stops short of that sees
 * only the requests it caused itself.
 */
#include "game/ads/KTAdsManager.h"

#include <gmock/gmock.h>

#include <functional>

#include "FakeAdNetwork.h"
#include "GameWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTScreen.h"
#include "game/screens/Screen_GameLoader.h"

using namespace engine;
using namespace game;
using ::testing::ElementsAre;

namespace {

struct Options {
  bool loaderPanel = true;
  bool bannerOnTop = true;
  // Runs last in the scene builder, after the lists and the banner are set but before the
  // manager's first frame. It can therefore read the defaults and replace them.
  std::function<void(KTAdsManager&)> configure;
};

Options Configured(std::function<void(KTAdsManager&)> configure) {
  Options o;
  o.configure = std::move(configure);
  return o;
}

class KTAdsManagerTest : public GameWorldTest {
 protected:

  // A menu-like scene: a main screen, the loader screen, the screen manager
  // and the ads object with two fake networks, top first in both lists.
  void Build(Options options = {}) {
    if (manager) {
      // A fresh ads object, not the copy a reloaded scene brings.
      Destroy(manager->gameObject());
      // The removal takes effect as the frame runs. Loading the scene earlier would let the new
      // manager meet the old one and give way to it.
      Frames(1);
    }
    LoadShippedLayouts();
    // The world keeps this builder and runs it on each load of the scene, also after Build has
    // returned, so options is captured by value. Every run points manager, top, low and loader at
    // the newest objects. A test that reloads the scene must save the old manager first.
    world.RegisterScene("Ads", [this, options] {
      GameObject* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<Canvas>();
      GameObject* main = GameObject::Create("MainMenu", canvas->transform());
      auto* screen = main->AddComponent<KTScreen>();
      screen->screenName = KTScreenName::Main;
      screen->fullScreen = true;
      screen->firstScreen = true;
      if (options.loaderPanel) loader = engine::LayoutLibrary::Build("Common/Screen_GameLoader", canvas->transform());
      GameObject::Create("GUIManager")->AddComponent<GUIManager>();

      GameObject* ads = GameObject::Create("KTAdsManager");
      manager = ads->AddComponent<KTAdsManager>();
      top = ads->AddComponent<TopNetwork>();
      low = ads->AddComponent<LowNetwork>();
      // Set before the first frame, in which the networks are initialized. Otherwise those calls
      // would be missing from the list.
      top->calls = low->calls = &calls;
      manager->interstitialImplementsPrioritized = KTAdsManager::AdNetworkList{top, low};
      manager->videoAdImplementsPrioritized = KTAdsManager::AdNetworkList{top, low};
      if (options.bannerOnTop) manager->bannerImplement = top;
      if (options.configure) options.configure(*manager);
    });
    world.LoadScene("Ads");
    // Loads at once instead of at the end of a frame. The single frame after it starts the
    // manager, and the one-second wait for the first requests runs from there.
    world.FlushSceneLoad();
    Frames(1);
  }
  // Start-up's first requests have gone out, and the top network has an
  // interstitial loaded.
  void BuildWithInterstitial() {
    Build();
    // Slightly more than the one-second wait, so that rounding of frame times cannot leave the
    // requests unsent.
    Seconds(1.05);
    top->InterstitialLoads(true);
  }

  TapToContinueAction Continue() {
    return [this] { ++continues; };
  }
  static bool LoaderIsOpen() {
    return GUIManager::Instance()->CURRENTSCREENNAME() == KTScreenName::GameLoader;
  }
  // Returns void because ASSERT_NE needs it. A failure ends only this helper, and the calling test
  // goes on.
  void TapContinue() {
    GameObject* button = GameObject::Find("GameLoader/Button_TapToContinue");
    ASSERT_NE(button, nullptr) << "the loader is not open";
    button->GetComponent<Button>()->onClick.Invoke();
  }

  KTAdsManager* manager = nullptr;
  TopNetwork* top = nullptr;
  LowNetwork* low = nullptr;
  GameObject* loader = nullptr;
  // Neither this list nor the counter below is reset by Build, so a test that builds or reloads
  // more than once clears them itself.
  std::vector<std::string> calls;
  int continues = 0;
};

}  // namespace

// The networks are gathered from the banner and both lists, yet each is initialized once. With the
// video list reversed, the two first requests go to different networks: the interstitial to 1 and
// the video to 2.
TEST_F(KTAdsManagerTest, StartsEachNetworkOnceThenAsksTheTopOneAfterOneRealSecond) {
  Build(Configured([](KTAdsManager& m) {
    // The low network is the video list's top: the start-up list still
    // names every class once, the banner's first.
    m.videoAdImplementsPrioritized = KTAdsManager::AdNetworkList{m.videoAdImplementsPrioritized->at(1),
                                                                 m.videoAdImplementsPrioritized->at(0)};
  }));
  EXPECT_THAT(calls, ElementsAre("1:Initialize", "2:Initialize"));
  EXPECT_EQ(KTAdsManager::Instance(), manager);
  Time::timeScale(0);  // the wait is in real time
  Seconds(0.95);
  EXPECT_EQ(calls.size(), 2u);
  // 0.95 s plus 0.1 s gives 1.05 s, so the requests fall between the two checks.
  Seconds(0.1);
  EXPECT_THAT(calls, ElementsAre("1:Initialize", "2:Initialize", "1:RequestInterstitial", "2:RequestVideoAd"));
  EXPECT_TRUE(Debug::AnyCapturedMatches("^KT LOG - StarRequestingAds$"));
  Seconds(5);
  EXPECT_EQ(calls.size(), 4u) << "start-up asks once";
}

TEST_F(KTAdsManagerTest, TheStoredSwitchReadsOnOnlyForOneAndIsOnWhenMissing) {
  EXPECT_TRUE(KTAdsManager::showAds());
  const struct {
    int stored;
    bool on;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& c : cases) {
    PlayerPrefs::SetInt("showAdspf", c.stored);
    EXPECT_EQ(KTAdsManager::showAds(), c.on) << c.stored;
  }
  KTAdsManager::showAds(true);
  // The fallback of -5 is a value the switch does not write, so a missing key could not pass for a
  // stored one.
  EXPECT_EQ(PlayerPrefs::GetInt("showAdspf", -5), 1);
  KTAdsManager::showAds(false);
  EXPECT_EQ(PlayerPrefs::GetInt("showAdspf", -5), 0);
}

TEST_F(KTAdsManagerTest, WithAdsSwitchedOffStartUpAsksOnlyForTheVideo) {
  KTAdsManager::showAds(false);
  Build();
  Seconds(1.05);
  EXPECT_EQ(top->interstitialRequests, 0);
  EXPECT_EQ(top->videoRequests, 1);
  // Interstitials show and request nothing, yet the caller moves on.
  top->InterstitialLoads(true);
  // The advert reported above sits in the queue, so it is the switch that stops the show and not a
  // lack of adverts.
  manager->ShowInterstitialAd(true, Continue());
  EXPECT_EQ(top->interstitialShows, 0);
  EXPECT_EQ(top->interstitialRequests, 0);
  EXPECT_EQ(continues, 1);
  EXPECT_FALSE(LoaderIsOpen());
}

TEST_F(KTAdsManagerTest, InterstitialsShowAtOnceThenNotForFifteenSecondsOfGameTime) {
  BuildWithInterstitial();
  manager->ShowInterstitialAd(true, Continue());
  EXPECT_EQ(top->interstitialShows, 1) << "the first one shows at once";
  EXPECT_EQ(top->interstitialRequests, 2) << "and the top network is asked for the next";
  EXPECT_EQ(continues, 0) << "the loader runs it";
  // Keeps an advert ready, so that only the interval can hold back the asks that follow.
  top->InterstitialLoads(true);

  Seconds(10);
  manager->ShowInterstitialAd(true, Continue());
  EXPECT_EQ(top->interstitialShows, 1);
  EXPECT_EQ(continues, 1) << "too soon: the caller moves on at once";
  // A frame lasts 1/60 s: the 600 frames of the 10 s and these 299 make 899, or 14.98 s. One more
  // gives 900 frames and 15.0 s, which already counts as enough. The two refused asks on the way
  // do not restart the interval.
  Frames(299);  // 14.98 s after the show
  manager->ShowInterstitialAd(true, Continue());
  EXPECT_EQ(top->interstitialShows, 1);
  EXPECT_EQ(continues, 2);
  Frames(1);  // exactly 15.0 s
  manager->ShowInterstitialAd(true, Continue());
  EXPECT_EQ(top->interstitialShows, 2);
  EXPECT_EQ(continues, 2);
}

TEST_F(KTAdsManagerTest, TheIntervalStandsStillWhileTheGameIsPaused) {
  BuildWithInterstitial();
  manager->ShowInterstitialAd(false, nullptr);
  top->InterstitialLoads(true);
  Time::timeScale(0);
  // A minute passes in real time but none in game time. The 15 s after the pause are then exactly
  // the whole interval.
  Seconds(60);
  manager->ShowInterstitialAd(false, nullptr);
  EXPECT_EQ(top->interstitialShows, 1);
  Time::timeScale(1);
  Seconds(15);
  manager->ShowInterstitialAd(false, nullptr);
  EXPECT_EQ(top->interstitialShows, 2);
}

TEST_F(KTAdsManagerTest, WithNothingLoadedTheTopNetworkIsAskedAndTheCallerMovesOnAtOnce) {
  Build();
  // Build stops before the start-up requests go out, so the one request counted here comes from
  // this call.
  manager->ShowInterstitialAd(true, Continue());
  EXPECT_EQ(top->interstitialRequests, 1);
  EXPECT_EQ(low->interstitialRequests, 0);
  EXPECT_EQ(continues, 1);
  EXPECT_FALSE(LoaderIsOpen());
  manager->ShowInterstitialAd(false, Continue());
  EXPECT_EQ(continues, 1) << "without the loader a continue action is not run";
}

TEST_F(KTAdsManagerTest, TheLoaderTakesTheContinueActionAndRunsItOnTap) {
  BuildWithInterstitial();
  manager->ShowInterstitialAd(true, Continue());
  ASSERT_TRUE(LoaderIsOpen());
  EXPECT_EQ(continues, 0);
  TapContinue();
  EXPECT_EQ(continues, 1);
  EXPECT_TRUE(LoaderIsOpen()) << "the step it runs (a scene load) replaces the screen";
  TapContinue();  // until it has, each tap runs the step again
  EXPECT_EQ(continues, 2);
}

// Without the loader nobody takes the continue action, so it is dropped even though an advert was
// shown.
TEST_F(KTAdsManagerTest, AnInterstitialWithoutTheLoaderNeverOpensIt) {
  BuildWithInterstitial();
  manager->ShowInterstitialAd(false, Continue());
  EXPECT_EQ(top->interstitialShows, 1);
  EXPECT_FALSE(LoaderIsOpen());
  EXPECT_EQ(continues, 0);
}

// Both ways of having no loader must end alike: the advert still shows, and the action, which no
// tap could start, runs inside the call. Exactly one run matters because the action may load a
// scene.
TEST_F(KTAdsManagerTest, WithNoLoaderToOpenTheContinueActionRunsAtOnceAndOnlyOnce) {
  const struct {
    const char* why;
    bool loaderPanel;
    bool emptyStack;
  } cases[] = {{"empty navigation stack", true, true}, {"scene without a loader", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    continues = 0;
    Options options;
    options.loaderPanel = c.loaderPanel;
    Build(options);
    Seconds(1.05);
    top->InterstitialLoads(true);
    if (c.emptyStack) GUIManager::Instance()->clearStack();
    manager->ShowInterstitialAd(true, Continue());
    EXPECT_EQ(top->interstitialShows, 1);
    EXPECT_EQ(continues, 1);
  }
}

TEST_F(KTAdsManagerTest, AContinueActionAskingForAnotherInterstitialFindsTheAdvertTakenAndTimed) {
  // The level select asks for an interstitial whenever it becomes active: a
  // continue action that opens it runs inside the show when no loader opens.
  for (const bool twoQueued : {false, true}) {
    SCOPED_TRACE(twoQueued ? "two adverts queued" : "one advert queued");
    Options options;
    options.loaderPanel = false;
    Build(options);
    Seconds(1.05);
    if (twoQueued) {
      // The failure makes the manager ask the low network, which then loads. When the top one
      // loads after it, both adverts are in the queue with the top one first.
      top->InterstitialLoads(false);
      low->InterstitialLoads(true);
      top->interstitialRequested = true;
    }
    top->InterstitialLoads(true);
    ASSERT_EQ(manager->interstitialQueue.size(), twoQueued ? 2u : 1u);
    int inner = 0;
    // The inner ask runs before the outer call has returned. With one advert queued, it would show
    // that advert twice if it were not already out of the queue. With two, it would show the low
    // network's if the interval started only after the action.
    manager->ShowInterstitialAd(true, [&] {
      ++inner;
      manager->ShowInterstitialAd(false, nullptr);
    });
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(top->interstitialShows, 1);
    EXPECT_EQ(low->interstitialShows, 0) << "the interval had started";
    EXPECT_EQ(manager->interstitialQueue.size(), twoQueued ? 1u : 0u);
  }
}

TEST_F(KTAdsManagerTest, AShowTheNetworkRefusesDoesNotCountAsShown) {
  BuildWithInterstitial();
  manager->ShowInterstitialAd(false, nullptr);
  // The fake counts each ask to show, so the refused one is included in the totals 1, 2 and 3.
  ASSERT_EQ(top->interstitialShows, 1);
  EXPECT_TRUE(manager->interstitialQueue.empty());
  top->InterstitialShowRefused();
  EXPECT_TRUE(Debug::AnyCapturedMatches("^KT LOG - InterstitialShowFailed$"));
  ASSERT_EQ(manager->interstitialQueue.size(), 1u);
  EXPECT_EQ(manager->interstitialQueue[0].Get(), top);
  // No 15 s wait: the next ask shows it.
  Seconds(1);
  manager->ShowInterstitialAd(false, nullptr);
  EXPECT_EQ(top->interstitialShows, 2);
  // This one showed: the interval runs from it.
  top->InterstitialLoads(true);
  // 14 s after the second show is too early, and the further 1.05 s makes 15.05 s. Measured from
  // the refused show one second earlier, the first of these asks would already have passed.
  Seconds(14);
  manager->ShowInterstitialAd(false, nullptr);
  EXPECT_EQ(top->interstitialShows, 2);
  Seconds(1.05);
  manager->ShowInterstitialAd(false, nullptr);
  EXPECT_EQ(top->interstitialShows, 3);
}

TEST_F(KTAdsManagerTest, TheCopyAReloadBringsAsksItsNetworksForNothing) {
  Build();
  Seconds(1.05);
  KTAdsManager* first = manager;
  world.LoadScene("Ads");
  // The load happens at the end of this frame, so the copy has been built but has not had a frame
  // of its own.
  Frames(1);
  ASSERT_NE(manager, first);
  // The first manager's networks wrote to the same list during start-up.
  calls.clear();
  // Reports reach the copy before its first frame.
  top->InterstitialLoads(true);
  top->VideoLoads(false);
  low->VideoLoads(false);
  // The streamed part is evaluated only when the check fails, so front is not called on an empty
  // list.
  EXPECT_TRUE(calls.empty()) << calls.front();
  EXPECT_EQ(top->interstitialRequests + top->videoRequests + low->interstitialRequests + low->videoRequests, 0);
  Frames(1);
  EXPECT_EQ(KTAdsManager::Instance(), first);
}

TEST_F(KTAdsManagerTest, TheTopNetworksAdvertShowsFirstEvenWhenItLoadedLast) {
  Build();
  Seconds(1.05);
  top->InterstitialLoads(false);  // the low network is asked
  EXPECT_EQ(low->interstitialRequests, 1);
  low->InterstitialLoads(true);
  top->interstitialRequested = true;  // asked again meanwhile
  top->InterstitialLoads(true);
  ASSERT_EQ(manager->interstitialQueue.size(), 2u);
  EXPECT_EQ(manager->interstitialQueue[0].Get(), top);
  EXPECT_EQ(manager->interstitialQueue[1].Get(), low);
  // Compared as a difference, since start-up has already asked once. The next request goes to the
  // top network although the low one still has an advert waiting.
  const int asked = top->interstitialRequests;
  manager->ShowInterstitialAd(false, nullptr);
  EXPECT_EQ(top->interstitialShows, 1);
  EXPECT_EQ(low->interstitialShows, 0);
  EXPECT_EQ(top->interstitialRequests, asked + 1);

  // The queue for videos keeps the same order: the low network reports first, yet the top one ends
  // up in front.
  low->VideoLoads(true);
  top->VideoLoads(true);
  ASSERT_EQ(manager->videoAdQueue.size(), 2u);
  EXPECT_EQ(manager->videoAdQueue[0].Get(), top);
}

// A failure at the top looks only further down the list, so the top network is not asked again
// even when it is idle. A failure at the end of the list starts over from the top and can come
// back to the failing network itself. A network that is loading or loaded is passed over.
TEST_F(KTAdsManagerTest, AFailureFallsThroughWithoutWrappingAndOnlyToIdleNetworks) {
  enum State { Idle, Requested, Loaded };
  const struct {
    const char* what;
    bool topFails;
    State top, low;
    int topAsked, lowAsked;
  } cases[] = {
      {"top fails, low idle: low", true, Idle, Idle, 0, 1},
      {"top fails, low loading: nobody", true, Idle, Requested, 0, 0},
      {"top fails, low loaded: nobody", true, Idle, Loaded, 0, 0},
      {"low fails, top idle: back to the top", false, Idle, Idle, 1, 0},
      {"low fails, top loading: low itself", false, Requested, Idle, 0, 1},
      {"low fails, top loaded: low itself", false, Loaded, Idle, 0, 1},
      {"low fails, both busy: nobody", false, Requested, Requested, 0, 0},
  };
  // No frame runs after this, so the start-up requests cannot disturb the counts.
  Build();
  // A generic lambda, because the two fakes are separate classes. It writes both flags each time,
  // which also clears what a request in the case before has set.
  auto set = [](auto* n, State s, bool video) {
    (video ? n->videoRequested : n->interstitialRequested) = s == Requested;
    (video ? n->videoLoaded : n->interstitialLoaded) = s == Loaded;
  };
  for (bool video : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (video ? " (video)" : " (interstitial)"));
      set(top, c.top, video);
      set(low, c.low, video);
      // The counters grow from case to case, so each one is judged by its difference.
      const int topBefore = video ? top->videoRequests : top->interstitialRequests;
      const int lowBefore = video ? low->videoRequests : low->interstitialRequests;
      Debug::ClearCapture();
      // The cast gives both branches a common type, as pointers to the two fake classes do not
      // convert to each other.
      BasicAdNetwork* failing = c.topFails ? static_cast<BasicAdNetwork*>(top) : low;
      video ? manager->VideoAdLoadFailed(failing) : manager->InterstitialLoadFailed(failing);
      EXPECT_EQ((video ? top->videoRequests : top->interstitialRequests) - topBefore, c.topAsked);
      EXPECT_EQ((video ? low->videoRequests : low->interstitialRequests) - lowBefore, c.lowAsked);
      // The line is expected only for videos, and only when some network was really asked.
      EXPECT_EQ(Debug::AnyCapturedMatches("^KT LOG - VideoFailedRequestedAgain$"),
                video && c.topAsked + c.lowAsked > 0);
    }
  }
}

TEST_F(KTAdsManagerTest, NoVideoReadyRunsTheNotAvailableActionOnceAndAsksForOne) {
  Build();
  int rewards = 0, notAvailable = 0;
  EXPECT_FALSE(manager->IsVideoAdAvailable());
  manager->ShowVideoAd([&] { ++rewards; }, [&] { ++notAvailable; });
  EXPECT_EQ(notAvailable, 1);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(top->videoRequests, 1);
  // The earlier action is not kept for later calls: its count stays at one when this call passes
  // none.
  manager->ShowVideoAd([&] { ++rewards; }, nullptr);  // callers may pass none
  EXPECT_EQ(notAvailable, 1);
}

TEST_F(KTAdsManagerTest, AWatchedVideoPaysOnceAndASecondReportPaysNothing) {
  Build();
  Seconds(1.05);
  top->VideoLoads(true);
  EXPECT_TRUE(manager->IsVideoAdAvailable());
  int rewards = 0;
  manager->ShowVideoAd([&] { ++rewards; }, nullptr);
  EXPECT_EQ(top->videoShows, 1);
  EXPECT_FALSE(manager->IsVideoAdAvailable());
  // One request came from start-up and the second from the show.
  EXPECT_EQ(top->videoRequests, 2) << "the next one is asked for at once";
  EXPECT_TRUE(Debug::AnyCapturedMatches("^KT LOG - VideoShown$"));
  EXPECT_EQ(rewards, 0) << "paid only when watched";
  top->VideoWatched();
  EXPECT_EQ(rewards, 1);
  // The first report used up the stored reward, so a repeated one finds nothing to pay.
  top->VideoWatched();
  EXPECT_EQ(rewards, 1);
}

// The reward asks for another video while it is being paid, which stores a new reward. The manager
// must let go of the old one before running it, or clearing it afterwards would wipe out the new
// one and the second report would pay nothing.
TEST_F(KTAdsManagerTest, ARewardThatAsksForTheNextVideoKeepsTheNewReward) {
  Build();
  Seconds(1.05);
  top->VideoLoads(true);
  int first = 0, second = 0;
  manager->ShowVideoAd(
      [&] {
        ++first;
        manager->ShowVideoAd([&] { ++second; }, nullptr);  // e.g. "watch another"
      },
      nullptr);
  // Loads the video that the ask inside the reward will show.
  top->VideoLoads(true);
  top->VideoWatched();
  EXPECT_EQ(first, 1);
  top->VideoWatched();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(KTAdsManagerTest, EditorTestingPaysAtOnceOnlyInTheAuthoringEditor) {
  Build(Configured([](KTAdsManager& m) { m.enableEditorTesting = true; }));
  Seconds(1.05);
  top->VideoLoads(true);
  int rewards = 0;
  world.app().platform = RuntimePlatform::LinuxEditor;
  world.app().isEditor = true;
  ASSERT_TRUE(KTAdsManager::RunsInAuthoringEditor());
  manager->ShowVideoAd([&] { ++rewards; }, nullptr);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(top->videoShows, 0);
  // The reward was paid without a show, so the loaded video is still in the queue for the second
  // half.
  EXPECT_EQ(manager->videoAdQueue.size(), 1u);

  world.app().platform = RuntimePlatform::Android;
  world.app().isEditor = false;
  ASSERT_FALSE(KTAdsManager::RunsInAuthoringEditor());
  // The testing option is still set. Outside the editor it has no effect: the video shows, and the
  // total stays at one until a watched report comes.
  manager->ShowVideoAd([&] { ++rewards; }, nullptr);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(top->videoShows, 1);
}

TEST_F(KTAdsManagerTest, TheBannerGoesToItsNetworkAndIsSkippedWithoutOne) {
  Build();
  manager->ShowBannerAd();
  manager->HideBannerAd();
  manager->DestroyBannerAd();
  EXPECT_EQ(top->bannerRequests, 1);
  // Hiding and destroying both end in the network's DestroyBanner, which makes two.
  EXPECT_EQ(top->bannerDestroys, 2);
  EXPECT_EQ(low->bannerRequests + low->bannerDestroys, 0);

  Options noBanner;
  noBanner.bannerOnTop = false;  // and no ad-unit adapter here to default to
  Build(noBanner);
  manager->ShowBannerAd();
  manager->HideBannerAd();
  // These are the counters of the newly built network, so they start from zero.
  EXPECT_EQ(top->bannerRequests + top->bannerDestroys, 0);
}

TEST_F(KTAdsManagerTest, AReloadedFirstSceneBringsACopyThatRemovesItself) {
  Build();
  KTAdsManager* first = manager;
  Seconds(1.05);
  world.LoadScene("Ads");
  Frames(2);  // loaded at the end of one frame, the copy gone at the end of the next
  EXPECT_EQ(KTAdsManager::Instance(), first);
  EXPECT_EQ(world.FindObjectsOfType<KTAdsManager>().size(), 1u);
  // The copy has been removed by now, so the pointer is only compared and must not be
  // dereferenced.
  EXPECT_NE(manager, first) << "the copy was built";
}
