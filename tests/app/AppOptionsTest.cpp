/*
 * Checks the command-line parser by calling AppOptions::Parse directly on argument lists, with no
 * process started. One test feeds it values it must refuse and compares the whole error text; the
 * other feeds it a well-formed list and reads the parsed fields back.
 */
#include <gtest/gtest.h>

#include "app/AppOptions.h"

using app::AppOptions;

namespace {

TEST(AppOptionsTest, RefusesValuesThatWouldQuietlyMeanSomethingElse) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      // An empty folder would have been the player's real store.
      {{"--data-dir", ""}, "--data-dir needs a value, got an empty one"},
      {{"--assets", ""}, "--assets needs a value, got an empty one"},
      {{"--script", ""}, "--script needs a value, got an empty one"},
      {{"--level", "easy:+1"}, "--level takes easy:N, hard:N or free:N with N a level position from 1, got 'easy:+1'"},
      {{"--level", "easy: 1"}, "--level takes easy:N, hard:N or free:N with N a level position from 1, got 'easy: 1'"},
      {{"--level", "easy:1 "}, "--level takes easy:N, hard:N or free:N with N a level position from 1, got 'easy:1 '"},
      {{"--level", "easy:0"}, "--level takes easy:N, hard:N or free:N with N a level position from 1, got 'easy:0'"},
      {{"--level", "7"}, "--level takes easy:N, hard:N or free:N with N a level position from 1, got '7'"},
      {{"--level", "hard:99999999999999999999"},
       "--level takes easy:N, hard:N or free:N with N a level position from 1, got 'hard:99999999999999999999'"},
      {{"--frames", "-1"}, "--frames takes a whole number of frames, got '-1'"},
      {{"--frames", " 5"}, "--frames takes a whole number of frames, got ' 5'"},
      {{"--seed", "+3"}, "--seed takes a whole number from 0 to 4294967295, got '+3'"},
      {{"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295, got '4294967296'"},
      {{"--width", "0x400"}, "--width takes a whole number of pixels from 64 to 16384, got '0x400'"},
      {{"--frames"}, "--frames needs a value"},
  };
  for (const auto& c : cases) {
    // Options and error are new for each case, so a message left by the case before cannot satisfy
    // this one.
    AppOptions options;
    std::string error;
    EXPECT_FALSE(AppOptions::Parse(c.args, options, error)) << c.args[0];
    // The whole text is compared, so a refused value must be quoted just as it was given, its
    // spaces included.
    EXPECT_EQ(error, c.error);
  }
}

TEST(AppOptionsTest, TakesWellFormedValues) {
  AppOptions options;
  std::string error;
  // 0 frames and seed 4294967295 sit on the accepted edge; -1 and 4294967296, one step further,
  // are refused above.
  ASSERT_TRUE(AppOptions::Parse({"--level", "hard:12", "--frames", "0", "--seed", "4294967295", "--data-dir", "d"},
                                options, error))
      << error;
  // The level splits at the colon, and 12 stays the position counted from 1, not an index.
  EXPECT_EQ(options.levelList, "hard");
  EXPECT_EQ(options.levelNumber, 12);
  EXPECT_EQ(options.frames, 0);
  EXPECT_EQ(options.seed, 4294967295u);
  EXPECT_EQ(options.dataDir, "d");
}

}  // namespace
