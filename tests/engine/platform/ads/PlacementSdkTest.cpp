/*
 * Checks the placement-based ad interface, which loads its placements by itself after Initialize()
 * and reports to listeners. Start() configures the simulator, adds a ReportLog and initialises;
 * the tests then step the clock and compare the logged lines, whose order matters. The last test
 * leaves the simulator's reports aside and calls a main-thread relay from other threads, to see
 * when its target hears of them.
 */
#include "engine/platform/ads/PlacementSdk.h"

#include <gmock/gmock.h>

#include <thread>

#include "AdSimulatorWorld.h"
#include "engine/platform/ads/MainThreadPlacementListener.h"

using namespace engine;
using ::testing::ElementsAre;
using Mode = AdSimulationSettings::Mode;

namespace {

// Writes down every report as "ready:ID", "error:MESSAGE", "start:ID" or
// "finish:ID:RESULT".
class ReportLog : public PlacementListener {
 public:
  std::vector<std::string> lines;
  void OnPlacementsReady(const std::string& id) override { lines.push_back("ready:" + id); }
  void OnPlacementsDidError(const std::string& message) override { lines.push_back("error:" + message); }
  void OnPlacementsDidStart(const std::string& id) override { lines.push_back("start:" + id); }
  void OnPlacementsDidFinish(const std::string& id, ShowResult result) override {
    // Indexed by the numeric value of ShowResult, so the names must keep the order of its
    // enumerators.
    static const char* const names[] = {"Failed", "Skipped", "Finished"};
    lines.push_back("finish:" + id + ":" + names[static_cast<int>(result)]);
  }
};

class AdsPlacementSdkTest : public AdSimulatorWorld {
 protected:
  PlacementSdk& Start(const AdSimulationSettings& settings = Fixed(1.0), const std::string& gameId = "game") {
    PlacementSdk& sdk = Simulate(settings).placements();
    // The listener goes in before Initialize() so that a failure of the initialisation itself,
    // such as an empty game ID, is logged as well.
    sdk.AddListener(log);
    sdk.Initialize(gameId, true);
    return sdk;
  }
  std::vector<std::string>& Lines() { return log->lines; }
  std::shared_ptr<ReportLog> log = std::make_shared<ReportLog>();
};

// A listener that is also an engine object, as the placement adapter is.
class ObjectListener : public Behaviour, public ReportLog {};

}  // namespace

TEST_F(AdsPlacementSdkTest, OnceInitialisedItLoadsEveryPlacementByItself) {
  PlacementSdk& sdk = Start();
  EXPECT_TRUE(sdk.isInitialized());
  EXPECT_TRUE(sdk.testMode());
  Seconds(0.9);
  EXPECT_TRUE(Lines().empty());
  Seconds(0.2);
  EXPECT_THAT(Lines(), ElementsAre("ready:video", "ready:rewardedVideo"));
  EXPECT_TRUE(sdk.IsReady("video"));
  EXPECT_TRUE(sdk.IsReady("rewardedVideo"));
  EXPECT_FALSE(sdk.IsReady("elsewhere"));
}

TEST_F(AdsPlacementSdkTest, AnEmptyGameIdIsReportedAndLoadsNothing) {
  PlacementSdk& sdk = Start(Fixed(1.0), "");
  Seconds(5);
  EXPECT_THAT(Lines(), ElementsAre("error:Initialization failed: the game ID is empty"));
  EXPECT_FALSE(sdk.isInitialized());
}

TEST_F(AdsPlacementSdkTest, ASecondInitialisationChangesNothing) {
  PlacementSdk& sdk = Start();
  // Both arguments differ from those of the first call, so a change to either value would show
  // below. A second round of loads would make four lines instead of two.
  sdk.Initialize("other", false);
  Seconds(1.1);
  EXPECT_EQ(sdk.gameId(), "game");
  EXPECT_TRUE(sdk.testMode());
  EXPECT_EQ(Lines().size(), 2u);  // each placement once
}

TEST_F(AdsPlacementSdkTest, AFailedLoadIsReportedAsAnErrorAndTriedAgainLater) {
  AdSimulationSettings settings = Fixed(1.0, Mode::NoFill);
  settings.placementRetrySeconds = 30;
  Start(settings);
  Seconds(1.1);
  EXPECT_THAT(Lines(), ElementsAre("error:No fill for placement 'video'", "error:No fill for placement 'rewardedVideo'"));
  // The loads fail at 1.0, so the retry starts at 31 and ends at 32. At 31.1 there are still two
  // lines, and at 32.1 there are four.
  Seconds(30);  // 30 s after the errors, then the load's own second
  EXPECT_EQ(Lines().size(), 2u);
  Seconds(1);
  EXPECT_EQ(Lines().size(), 4u);
  // After the simulator is configured again, the listener is added and Initialize() called once
  // more, so that the new mode's errors reach the same log.
  Simulate(Fixed(1.0, Mode::Fail)).placements().AddListener(log);
  Lines().clear();
  PlacementSdk::Current().Initialize("game", false);
  Seconds(1.1);
  EXPECT_THAT(Lines(), ElementsAre("error:Network error while loading placement 'video'",
                                   "error:Network error while loading placement 'rewardedVideo'"));
}

TEST_F(AdsPlacementSdkTest, AShowReportsItsStartAndHowItFinishedThenLoadsAgain) {
  const struct {
    const char* placement;
    double closeAfter;
    const char* finish;
  } cases[] = {
      {"rewardedVideo", 1.0, "finish:rewardedVideo:Skipped"},
      {"rewardedVideo", 5.1, "finish:rewardedVideo:Finished"},
      {"video", 2.1, "finish:video:Finished"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.finish);
    PlacementSdk& sdk = Start();
    Seconds(1.1);
    // Drops the two ready lines, leaving the start and finish of this show for the exact
    // comparison below.
    Lines().clear();
    sdk.Show(c.placement);
    // Readiness must end with the call to Show() itself, as no frame has been stepped yet.
    EXPECT_FALSE(sdk.IsReady(c.placement));
    Seconds(c.closeAfter);
    ASSERT_TRUE(View().Close());
    Frames(1);
    EXPECT_THAT(Lines(), ElementsAre(std::string("start:") + c.placement, c.finish));
    Seconds(1.1);
    EXPECT_TRUE(sdk.IsReady(c.placement));
    EXPECT_EQ(Lines().back(), std::string("ready:") + c.placement);
  }
}

TEST_F(AdsPlacementSdkTest, AShowOfAPlacementThatIsNotReadyFinishesAsFailed) {
  PlacementSdk& sdk = Start();
  // No time has passed since Start(), so the one-second load cannot have ended. The unknown name
  // on the next line must fail in the same way.
  sdk.Show("video");  // still loading
  sdk.Show("nowhere");
  Frames(1);
  EXPECT_THAT(Lines(), ElementsAre("finish:video:Failed", "finish:nowhere:Failed"));
  EXPECT_EQ(View().shown(), TestAdView::Kind::None);
}

TEST_F(AdsPlacementSdkTest, ARelayedListenerHearsOnTheMainThreadOnlyWhileItsTargetExists) {
  Simulate();
  auto* target = GameObject::Create("Listener")->AddComponent<ObjectListener>();
  std::shared_ptr<MainThreadPlacementListener> relay = MainThreadPlacementListener::For(target);
  std::thread network([&] {
    relay->OnPlacementsReady("video");
    relay->OnPlacementsDidFinish("video", ShowResult::Skipped);
  });
  // Joining first means that both reports have been made before the target is read, so an empty
  // list shows that they were held back for the main thread and not merely late.
  network.join();
  EXPECT_TRUE(target->lines.empty()) << "reached the target off the main thread";
  Frames(1);
  EXPECT_THAT(target->lines, ElementsAre("ready:video", "finish:video:Skipped"));

  // The test still owns the relay, which therefore outlives its target and has to notice by itself
  // that the target is gone.
  Destroy(target->gameObject());
  Frames(1);
  std::thread late([&] { relay->OnPlacementsDidError("gone"); });
  late.join();
  Frames(1);  // dropped, not run on freed memory (ASan would say)
}
