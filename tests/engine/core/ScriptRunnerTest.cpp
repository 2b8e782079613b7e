#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ScriptRunner.h"

using namespace engine;

namespace {

// A command answering Again runs once per Advance (one per frame) until it is
// done, and the lines after it wait for it.
TEST(ScriptRunnerTest, AgainRunsTheSameLineEachFrameUntilItIsDone) {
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
