// --level and --autopilot, through the real binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameProcess.h"
#include "engine/store/TempDir.h"

namespace {

// Each test runs the game as a child process with its data directory inside the fixture's own
// folder. GoogleTest builds a new fixture for each test, so dir lives exactly as long as one test
// and everything a run reads or writes has to be looked at before the test body ends.
class LevelLaunchTest : public ::testing::Test {
 protected:
  gameprocess::Result Run(const std::string& args, const std::string& script = "") {
    std::string line = "--headless --data-dir " + (dir.Path() / "data").string() + " " + args;
    // Without a script the --script switch is left out altogether, so a test can tell a refused
    // command line apart from a refused script.
    if (!script.empty()) {
      const std::filesystem::path file = dir.Path() / "test.script";
      // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
      // file before the game opens it.
      std::ofstream(file) << script;
      line += " --script " + file.string();
    }
    return gameprocess::Run(line);
  }

  nitro_test::TempDir dir{"nitro-level"};
};

TEST_F(LevelLaunchTest, BadLevelChoicesStopTheGameWithTheReason) {
  // The choices go wrong in different ways: one past the end of a list (31 of 30, 11 of 10),
  // position 0 where counting starts at 1, an unknown list, a missing number, a number that is no
  // number, no value at all, and a scene that clashes with --level. Messages are matched as
  // substrings, so the short entries only check that the rejected value is quoted back.
  const std::pair<const char*, const char*> cases[] = {
      {"--level easy:31", "--level easy:31: the easy list has levels 1 to 30"},
      {"--level hard:11", "--level hard:11: the hard list has levels 1 to 10"},
      {"--level free:0", "--level takes easy:N, hard:N or free:N with N a level position from 1, got 'free:0'"},
      {"--level medium:2", "got 'medium:2'"},
      {"--level easy", "got 'easy'"},
      {"--level easy:x", "got 'easy:x'"},
      {"--level", "--level needs a value"},
      {"--level easy:1 --scene RenderTest", "--level starts from the menu scene's managers"},
  };
  for (auto [args, message] : cases) {
    SCOPED_TRACE(args);
    // The case's arguments go last so that the bare --level ends the command line; anything after
    // it could be taken as its value.
    const gameprocess::Result r = Run(std::string("--frames 1 ") + args);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
  }
}

// The first expectation comes before any frames line, so the game scene has to be there from the
// start and not after a pass through the menu. Position 3 of the hard list becomes the level name
// hard_03.
TEST_F(LevelLaunchTest, ALevelStartsARunAtOnceInItsMode) {
  const gameprocess::Result r = Run("--level hard:3",
                                    "expect scene GamePlay\n"
                                    "frames 1\n"
                                    "expect screen HudStart\n"
                                    "expect log --level hard:3: playing 'hard_03'\n"
                                    "frames 30\n"
                                    "expect scene GamePlay\n");
  EXPECT_EQ(r.status, 0) << r.output;
}

// Level keys count from 0 while --level counts from 1: easy:3 is index 2, so finishing it must
// unlock index 3, the fourth level, and make that one the next to play.
TEST_F(LevelLaunchTest, TheAutopilotDrivesTheRunToItsFinish) {
  const gameprocess::Result r = Run("--level easy:3 --autopilot",
                                    "wait 45\n"
                                    "expect log ^Level Completed$\n"
                                    "expect screen Win\n"
                                    "expect pref EASYLevel3Unlocked 1\n"
                                    "expect pref NextEASYLevel 3\n");
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(LevelLaunchTest, TheAutopilotSwitchIsAScriptCommandToo) {
  const gameprocess::Result r = Run("--level easy:1 --autopilot",
                                    "autopilot off\n"
                                    "frames 10\n"
                                    "autopilot on\n"
                                    "frames 10\n"
                                    "autopilot sideways\n");
  EXPECT_EQ(r.status, 3) << r.output;
  EXPECT_NE(r.output.find("test.script:5: malformed command, expected: autopilot on|off"), std::string::npos)
      << r.output;
}

}  // namespace

// Without --level the autopilot starts in the menu, and the script taps its way to the first run.
// Button_NextLevel must lead straight into a second run, and the anchored pattern ^2$ proves that
// it was level 2 and not, say, 12.
TEST_F(LevelLaunchTest, TheMenuAndTheWinScreenLeadFromRunToRun) {
  const gameprocess::Result r = Run("--autopilot --ads off",
                                    "set pref LEVEL_SESSIONS int 5\n"  // no rating pop-up at the second win
                                    "tap Button_Play\n"
                                    "frames 2\n"
                                    "tap Button_Next\n"
                                    "frames 2\n"
                                    "tap Button_ModeSelect\n"
                                    "frames 2\n"
                                    "tap Button_LetsGo\n"
                                    "frames 2\n"
                                    "expect scene GamePlay\n"
                                    "expect active easy_01 true\n"
                                    "wait 34\n"
                                    "expect screen Win\n"
                                    "tap Button_NextLevel\n"
                                    "frames 2\n"
                                    "expect screen HudStart\n"
                                    "wait 34\n"
                                    "expect screen Win\n"
                                    "expect text Text_CurrentLevel ^2$\n"
                                    "tap Button_Home\n"
                                    "frames 2\n"
                                    "expect scene MainMenu\n");
  EXPECT_EQ(r.status, 0) << r.output;
}
