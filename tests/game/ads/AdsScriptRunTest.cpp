// The adverts as a script sees them: the real binary, headless, with the
// simulated networks chosen by --ads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameProcess.h"

namespace fs = std::filesystem;

namespace {

class AdsScriptRunTest : public ::testing::Test {
 protected:
  // The process id and test name keep tests running in parallel out of each other's folders.
  // Anything left there under the same name is cleared first, so a test starts without saved data.
  AdsScriptRunTest()
      : dir(fs::temp_directory_path() / ("nitro-ads-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~AdsScriptRunTest() override { fs::remove_all(dir); }

  // Runs the script with these flags; the exit status, and everything printed in `output`.
  int Run(const std::string& flags, const std::string& script) {
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game starts.
    std::ofstream(dir / "ads.script") << script;
    // The data folder lasts as long as the fixture, so several runs within one test share it. The
    // quotes keep paths with spaces in one piece.
    const gameprocess::Result r = gameprocess::Run("--headless " + flags + " --data-dir '" + (dir / "data").string() +
                                                   "' --script '" + (dir / "ads.script").string() + "'");
    output = r.output;
    return r.status;
  }

  fs::path dir;
  std::string output;
};

}  // namespace

// Follows the order show, close, tap, continue. The loader is already the current screen while the
// advert shows and stays after it closes; the scene loads only on the tap. The script waits 2 s
// before closing because the test interstitial offers no close button earlier.
TEST_F(AdsScriptRunTest, TheContinueActionRunsAfterTheInterstitialIsClosedAndTheLoaderTapped) {
  const int status = Run("--ads test",
                         "expect scene MainMenu\n"
                         "wait 3.5                       # asked at 1 s, filled within 2 s more\n"
                         "expect ads queued interstitial 2\n"
                         "ads show interstitial loader MainMenu\n"
                         "expect screen GameLoader\n"
                         "expect ad shown interstitial\n"
                         "wait 2\n"
                         "ad close\n"
                         "frames 3\n"
                         "expect ad shown none\n"
                         "expect log ^KT LOG - InterstitialCompleted$\n"
                         "expect screen GameLoader\n"
                         "tap Button_TapToContinue\n"
                         "expect log ^Continue: loading scene 'MainMenu'$\n"
                         "frames 2\n"
                         "expect scene MainMenu\n"
                         "expect screen Main\n");
  EXPECT_EQ(status, 0) << output;
}

TEST_F(AdsScriptRunTest, AWatchedVideoPaysAndACloseTooEarlyIsRefused) {
  const int status = Run("--ads test",
                         "wait 3.5\n"
                         "ads show video\n"
                         "expect ad shown rewarded\n"
                         "wait 5\n"
                         "ad close\n"
                         "frames 3\n"
                         "expect log ^Script video reward$\n"
                         "ads show interstitial\n"
                         "ad close\n");
  EXPECT_EQ(status, 3) << output;
  EXPECT_NE(output.find("ads.script:9: the test interstitial offers its close button in 2.00 s"), std::string::npos)
      << output;
  EXPECT_EQ(output.find("Script video not available"), std::string::npos) << output;
}

// The modes differ in how a request ends, but all leave the queue empty. Showing an interstitial
// then goes straight on to the continue action, with no advert and no tap on the loader.
TEST_F(AdsScriptRunTest, EachModeAnswersAsItSays) {
  const struct {
    const char* mode;
    const char* expectation;
  } cases[] = {
      {"off", "expect log ^KT LOG Units - Interstitial Requested$\n"},
      {"nofill", "expect log ^KT LOG Units - OnInterstitialFailedLoading$\n"},
      {"fail", "expect log ^KT LOG Units - OnRewardedVideoAdFailedToLoad$\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const int status = Run(std::string("--ads ") + c.mode,
                           std::string("wait 3.5\n") + c.expectation +
                               "expect ads queued interstitial 0\n"
                               "ads show interstitial loader MainMenu\n"
                               "expect ad shown none\n"
                               "expect log ^Continue: loading scene 'MainMenu'$\n");
    EXPECT_EQ(status, 0) << output;
  }
}

TEST_F(AdsScriptRunTest, AnUnknownModeIsABadCommandLine) {
  // Status 2 marks a bad command line, as opposed to 3 for a script that fails while running.
  EXPECT_EQ(Run("--ads sometimes", "quit\n"), 2);
  EXPECT_NE(output.find("--ads takes test, off, fail or nofill, got 'sometimes'"), std::string::npos) << output;
}
