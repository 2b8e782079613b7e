#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/ScriptRunner.h"

using engine::ScriptCall;
using engine::ScriptResult;
using engine::ScriptRunner;

namespace {

class ScriptRunnerTest : public WorldTest {
 protected:
  ScriptRunnerTest() { ScriptRunner::RegisterCoreCommands(); }

  // Advances until the script is over; the number of frames it asked for.
  int Run(ScriptRunner& runner) {
    int frames = 0;
    while (runner.Advance() == ScriptRunner::State::Running && frames < 1000) ++frames;
    return frames;
  }
};

TEST_F(ScriptRunnerTest, LinesOfAnyWhitespaceAreBlank) {
  // A vertical tab or form feed alone once reached the command lookup with no word at all.
  ScriptRunner runner;
  runner.LoadText("\v\nframes 2\n \f\t\r\n\v# a comment\nframes 1\n", "blank.script");
  EXPECT_EQ(Run(runner), 3);
  EXPECT_EQ(runner.state(), ScriptRunner::State::Finished) << runner.failure();
}

TEST_F(ScriptRunnerTest, CountsAreTakenUpToTheirLimitsExactly) {
  const struct {
    const char* line;
    int frames;  // -1: refused
  } cases[] = {
      {"frames 0", 0}, {"frames 5", 5}, {"wait 0.05", 3}, {"wait 0", 0},
      {"frames 2147483647", 1000}, {"wait 35791394", 1000},  // the runner below stops at 1000
      {"frames 2147483648", -1}, {"wait 35791395", -1}, {"frames 5x", -1}, {"wait inf", -1},
  };
  for (const auto& c : cases) {
    ScriptRunner runner;
    runner.LoadText(c.line, "t.script");
    const int frames = Run(runner);
    if (c.frames < 0) {
      EXPECT_EQ(runner.state(), ScriptRunner::State::Failed) << c.line;
      EXPECT_EQ(runner.failure().rfind("t.script:1: ", 0), 0u) << runner.failure();
    } else {
      EXPECT_EQ(frames, c.frames) << c.line;
    }
  }
}

// A command answering Again runs once per Advance (one per frame) until it is
// done, and the lines after it wait for it.
TEST_F(ScriptRunnerTest, AgainRunsTheSameLineEachFrameUntilItIsDone) {
  std::vector<std::string> journal;
  int calls = 0;
  ScriptRunner::Register("test poll", [&](const ScriptCall&) {
    journal.push_back("poll " + std::to_string(++calls));
    return calls < 3 ? ScriptResult::Again() : ScriptResult::Ok();
  });
  ScriptRunner::Register("test mark", [&](const ScriptCall& call) {
    journal.push_back("mark " + call.args.at(0));
    return ScriptResult::Ok();
  });
  ScriptRunner runner;
  runner.LoadText("test mark a\ntest poll\ntest mark b\n", "again.script");
  int frames = 0;
  while (runner.Advance() == ScriptRunner::State::Running && frames < 10) ++frames;
  EXPECT_EQ(runner.state(), ScriptRunner::State::Finished);
  EXPECT_EQ(frames, 2);  // two frames pass between the three polls
  EXPECT_EQ(journal, (std::vector<std::string>{"mark a", "poll 1", "poll 2", "poll 3", "mark b"}));
}

}  // namespace
