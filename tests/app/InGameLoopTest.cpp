// The whole loop of a run on the real binary, headless, driven by scripts:
// the count-in, the HUD, wins paid and stored, the next level, crashes,
// revives, the fail screen, pauses, the rating pop-up, double coins after a
// watched video and the loader after an interstitial; the store read back
// with sqlite3.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameProcess.h"
#include "engine/store/TempDir.h"

namespace {

// Off the road's right-hand edge before the ramp and into the water beside
// it: a crash on every course of the Easy ladder's first levels.
constexpr const char* kCrash =
    "autopilot off\n"
    "key down UpArrow\n"
    "wait 1.0\n"
    "key down RightArrow\n"
    "wait 0.3\n"
    "key up RightArrow\n"
    "wait 0.5\n"
    "key down LeftArrow\n"
    "wait 0.25\n"
    "key up LeftArrow\n"
    "wait 12\n"
    "key up UpArrow\n"
    "expect screen Revive\n";

// Through the count-in into the running HUD.
constexpr const char* kCountIn =
    "frames 1\n"
    "expect scene GamePlay\n"
    "expect screen HudStart\n"
    "wait 1.2\n"
    "expect text Text_Counter ^3$\n"
    "wait 1.0\n"
    "expect text Text_Counter ^2$\n"
    "wait 1.0\n"
    "expect text Text_Counter ^1$\n"
    "expect text Text_LevelTimer .*\n"
    "wait 1.0\n"
    "expect screen Hud\n";

// Runs one script per game process and checks it twice: the script's own expect lines decide the
// exit status, and the store is read back once the game has exited. Script and store lie side by
// side in a folder that belongs to the test.
class InGameLoopTest : public ::testing::Test {
 protected:
  // Returns when the game has ended, so the store can be read straight afterwards. The args carry
  // what differs between tests, such as the level to start in or --ads off; without --ads off,
  // advertisements show and the script has to close them.
  gameprocess::Result Run(const std::string& args, const std::string& script) {
    const std::filesystem::path file = dir.Path() / "loop.script";
    // The unnamed stream closes at the end of the statement, so the script is complete before the
    // game reads it.
    std::ofstream(file) << script;
    return gameprocess::Run("--headless --data-dir " + (dir.Path() / "data").string() + " " + args + " --script " +
                            file.string());
  }
  std::string Stored(const std::string& key) { return gameprocess::Stored(dir.Path() / "data", key); }
  int StoredInt(const std::string& key) {
    const std::string v = Stored(key);
    // A missing key or a value of another type gives -1, which fails the checks made here without
    // std::stoi throwing on "<missing>". For "int:137" the four characters of the prefix are cut
    // off and 137 is returned.
    return v.rfind("int:", 0) == 0 ? std::stoi(v.substr(4)) : -1;
  }

  nitro_test::TempDir dir{"nitro-loop"};
};

// Goes through the menus because no --level is given. The autopilot wins level 1, and kCrash then
// switches it off to steer level 2 into the water. The win's payout is checked on the top bar, not
// in the store afterwards, because the script later sets COINS to 2000 for the revive.
TEST_F(InGameLoopTest, FromTheFirstLaunchThroughTheMenusAWinIsPaidThenNextThenACrashRevivedWithCoins) {
  // Two numbers here follow from others. The balance pattern covers 560-599, 600-629 and 630-637,
  // which is 500 plus a payout of 60 to 137. The wait of 4.2 s after the revive is the sum of the
  // waits in kCountIn, 1.2 + 1.0 + 1.0 + 1.0, so the count-in of level 3 is over when its number
  // is read.
  const gameprocess::Result r = Run("--ads off", std::string("expect screen Main\n"
                                                             "expect text TopBar/Bar/Right/Coins/Amount ^500$\n"
                                                             "expect active TopBar/Bar/Right/Button_Avatar true\n"
                                                             "tap Button_Play\n"
                                                             "frames 2\n"
                                                             "expect screen Garage\n"
                                                             "tap Button_Select\n"
                                                             "frames 2\n"
                                                             "tap Button_Next\n"
                                                             "frames 2\n"
                                                             "expect screen ModeSelect\n"
                                                             "tap Button_EasyMode\n"
                                                             "tap Button_ModeSelect\n"
                                                             "frames 2\n"
                                                             "expect screen LevelSelect\n"
                                                             "tap 0\n"
                                                             "frames 2\n") +
                                                     kCountIn +
                                                     "expect text Text_LevelNumber ^LEVEL: 01$\n"
                                                     "expect active TopBar false\n"
                                                     "expect pref Drag 1\n"
                                                     "autopilot on\n"
                                                     "wait 80\n"
                                                     "expect screen Win\n"
                                                     "expect text Text_CurrentLevel ^1$\n"
                                                     "expect active NewRecord true\n"
                                                     "expect active Star1/Fill true\n"
                                                     "expect text Text_CurrentTime ^00:00:[0-5][0-9]$\n"
                                                     "expect pref LEVEL_SESSIONS 1\n"
                                                     // Level 1 pays 60 to 137 coins over the fresh 500,
                                                     // counted up in the scene's own top bar.
                                                     "expect text TopBar/Bar/Right/Coins/Amount ^(5[6-9][0-9]|6[0-2][0-9]|63[0-7])$\n"
                                                     "expect active TopBar/Bar/Right/Button_Avatar false\n"
                                                     "tap Button_NextLevel\n"
                                                     "wait 0.2\n" +
                                                     kCountIn +
                                                     "expect text Text_LevelNumber ^LEVEL: 02$\n" +
                                                     kCrash +
                                                     "expect text Text_ReviveCost 2,?000\n"
                                                     // Exactly the price: the revive leaves nothing.
                                                     "set pref COINS int 2000\n"
                                                     "tap Button_ReviveFromCurrency\n"
                                                     "expect pref COINS 0\n"
                                                     "wait 0.2\n"
                                                     "expect screen HudStart\n"
                                                     "wait 4.2\n"
                                                     "expect text Text_LevelNumber ^LEVEL: 03$\n");
  // An ASSERT, since the stored values below say little when the script stopped halfway.
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Stored("CURRENT_LEVELTYPE"), "int:1");
  EXPECT_EQ(Stored("currentSelectedVehicle"), "int:0");
  // Keys count levels from 0 while the screens count from 1: LEVEL: 01 is EASYLevel0, and level 3,
  // opened by the revive, is EASYLevel2.
  const std::string best = Stored("EASYLevel0TimeCompleted");
  // Checked before the number is parsed, because std::stof throws on what substr would leave of
  // "<missing>". The prefix "float:" is six characters long, hence the 6 below.
  ASSERT_EQ(best.rfind("float:", 0), 0u) << best;
  // A lower bound of 10 s tells a time that was really driven from a zero stored in its place.
  EXPECT_GT(std::stof(best.substr(6)), 10.0f);
  const int stars = StoredInt("EASYLevel0StarsAchieved");
  // A missing key comes back as -1 and fails here too.
  EXPECT_GE(stars, 1);
  EXPECT_LE(stars, 3);
  // Still the 1 that the win left: the crash on level 2 and its revive added no session.
  EXPECT_EQ(StoredInt("LEVEL_SESSIONS"), 1);
  // The revive counts level 2 as completed and opens level 3.
  EXPECT_EQ(Stored("EASYLevel2Unlocked"), "int:1");
}

TEST_F(InGameLoopTest, ACrashTurnedDownShowsTheFailScreenAndRestartReplaysTheLevel) {
  // Starts straight in level 2 and skips the menus. The fail screen shows the level as 2 and the
  // HUD as LEVEL: 02, both in a text named Text_LevelNumber, so the anchored patterns also tell
  // which of the two is showing.
  const gameprocess::Result r = Run("--ads off --level easy:2", std::string(kCountIn) + kCrash +
                                                                    "tap Button_NoThanks\n"
                                                                    "expect screen Lose\n"
                                                                    "expect text Text_CoinsGained ^0$\n"
                                                                    "expect text Text_LevelNumber ^2$\n"
                                                                    "tap Button_Restart\n"
                                                                    "wait 0.2\n" +
                                                                    kCountIn +
                                                                    "expect text Text_LevelNumber ^LEVEL: 02$\n");
  ASSERT_EQ(r.status, 0) << r.output;
  // A run that gains nothing leaves no balance behind. The 500 coins of a fresh player are
  // therefore not a stored value until something changes them.
  EXPECT_EQ(Stored("COINS"), "<missing>");
}

TEST_F(InGameLoopTest, PauseResumePauseHome) {
  // Opens the pause screen in both ways, first with the button and then with Escape. Resume is
  // expected to lead straight to Hud and not to HudStart, so there is no second count-in. With ads
  // off, Home reaches the menu within 0.2 s and without the loader screen.
  const gameprocess::Result r = Run("--ads off --level easy:1", std::string(kCountIn) +
                                                                    "wait 2\n"
                                                                    "tap Button_Pause\n"
                                                                    "expect screen Pause\n"
                                                                    "expect text TopBar/Bar/Title PAUSED\n"
                                                                    "wait 3\n"
                                                                    "tap Button_Resume\n"
                                                                    "expect screen Hud\n"
                                                                    "wait 1\n"
                                                                    "key down Escape\n"
                                                                    "key up Escape\n"
                                                                    "expect screen Pause\n"
                                                                    "tap Button_Home\n"
                                                                    "wait 0.2\n"
                                                                    "expect scene MainMenu\n");
  ASSERT_EQ(r.status, 0) << r.output;
}

TEST_F(InGameLoopTest, TheSecondWonRunOpensTheRatingPopUp) {
  // Setting the count to 1 lets a single win stand for the second one, which opens the pop-up. The
  // autopilot drives from the start and the script has no count-in of its own, so 84 s covers
  // about 4 s of count-in and the 80 s that the first test allows for the same level.
  // Button_NotNow must then lead to the Win screen.
  const gameprocess::Result r = Run("--ads off --level easy:1 --autopilot",
                                    "set pref LEVEL_SESSIONS int 1\n"
                                    "wait 84\n"
                                    "expect screen RatingPopUp\n"
                                    "tap Button_NotNow\n"
                                    "expect screen Win\n");
  ASSERT_EQ(r.status, 0) << r.output;
  // The 1 set by the script plus this win.
  EXPECT_EQ(StoredInt("LEVEL_SESSIONS"), 2);
}

TEST_F(InGameLoopTest, DoubleCoinsAfterAWatchedVideo) {
  // With the count set to 5 this win is the sixth, and the script expects the Win screen with no
  // rating pop-up before it. The video stays open for 5.5 s before it is closed, and the log must
  // then report it as completed. The button has to be gone afterwards, so the coins cannot be
  // doubled again.
  const gameprocess::Result r = Run("--level easy:1 --autopilot",
                                    "set pref LEVEL_SESSIONS int 5\n"
                                    "wait 84\n"
                                    "expect screen Win\n"
                                    "tap Button_DoubleCoins\n"
                                    "expect ad shown rewarded\n"
                                    "wait 5.5\n"
                                    "ad close\n"
                                    "wait 1\n"
                                    "expect active Button_DoubleCoins false\n"
                                    "expect log KT LOG - VideoAdCompleted\n");
  ASSERT_EQ(r.status, 0) << r.output;
  // A fresh store's balance is 500; the run's coins came twice.
  const int coins = StoredInt("COINS") - 500;
  // The same whole number paid twice is even, so an odd sum would mean that the second payment
  // differed from the first. A payout of 75 leaves 650 in the store, and 650 - 500 = 150 passes.
  EXPECT_EQ(coins % 2, 0) << coins;
  // Level 1 pays 60 to 137 coins, so two payments come to between 120 and 274. One payment alone
  // could reach 137 and still lie in this range, but only an odd or smaller sum is caught. A
  // missing balance gives -1 - 500 = -501 and fails here.
  EXPECT_GE(coins, 2 * 60);
  EXPECT_LE(coins, 2 * 137);
}

// Ads are on, so Home does not lead straight to the menu as it does in the pause test. When the
// second ad is closed the scene is still GamePlay, and the tap on Button_TapToContinue is what
// brings up MainMenu. The 16 s wait clears the 15 s gap even when that is counted from the closing
// of the first ad.
TEST_F(InGameLoopTest, HomeAfterAnInterstitialWaitsForTheLoadersTap) {
  // The pause screen's own interstitial shows first; 15 s later the next
  // one may show, with the loader, for Home.
  const gameprocess::Result r = Run("--level easy:1", std::string(kCountIn) +
                                                          "tap Button_Pause\n"
                                                          "expect ad shown interstitial\n"
                                                          "wait 2.2\n"
                                                          "ad close\n"
                                                          "wait 16\n"
                                                          "tap Button_Home\n"
                                                          "expect ad shown interstitial\n"
                                                          "expect screen GameLoader\n"
                                                          "wait 2.2\n"
                                                          "ad close\n"
                                                          "wait 0.5\n"
                                                          "expect scene GamePlay\n"
                                                          "tap Button_TapToContinue\n"
                                                          "wait 0.2\n"
                                                          "expect scene MainMenu\n");
  ASSERT_EQ(r.status, 0) << r.output;
}

TEST_F(InGameLoopTest, TheAttractDemoPlaysRunAfterRunByItself) {
  // The script only waits, so the taps in the log come from the demo itself. The 400 s have to be
  // long enough for two runs to end and a third to begin.
  const gameprocess::Result r = Run("--demo", "wait 400\nexpect log Demo: run 3\nexpect log Demo: tap Button_NextLevel\n");
  ASSERT_EQ(r.status, 0) << r.output;
  // Also fails when no balance was stored, since StoredInt then gives -1.
  EXPECT_GT(StoredInt("COINS"), 0);
  // The log shows a third run, so two came before it, and both must have been counted.
  EXPECT_GE(StoredInt("LEVEL_SESSIONS"), 2);
}

}  // namespace
