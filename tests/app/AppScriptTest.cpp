// Drives the real binary the way CI and the black-box scripts do.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameProcess.h"

namespace fs = std::filesystem;

namespace {

using RunResult = gameprocess::Result;

RunResult RunGame(const std::string& args) { return gameprocess::Run(args); }

// Gives a test a folder of its own, with the script in it and the store in its data subfolder.
// Scripts run by one test share that store, so a value one of them sets is still there for the
// next.
class AppScriptTest : public ::testing::Test {
 protected:
  AppScriptTest() {
    // The process id keeps test processes that run side by side apart, and the test's name keeps
    // the tests of one process apart.
    dir = fs::temp_directory_path() /
          ("nitro-app-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier process with the same id may have left this folder behind, and its store would
    // change the results.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~AppScriptTest() override { fs::remove_all(dir); }

  fs::path Script(const std::string& text) {
    const fs::path p = dir / "test.script";
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the game is started. A second call overwrites the same file.
    std::ofstream(p) << text;
    return p;
  }
  RunResult RunScript(const std::string& text) {
    return RunGame("--headless --data-dir " + (dir / "data").string() + " --script " + Script(text).string());
  }
  std::string StoredValue(const std::string& key) { return gameprocess::Stored(dir / "data", key); }

  fs::path dir;
};

}  // namespace

TEST_F(AppScriptTest, HeadlessFramesCreateTheStoreAndTheLog) {
  const RunResult r = RunGame("--headless --frames 60 --data-dir " + (dir / "data").string());
  ASSERT_EQ(r.status, 0) << r.output;
  sqlite3* db = nullptr;
  // sqlite3_open creates a database when the file is missing, so success here does not show that
  // the game made one. The row found in sqlite_master below does.
  ASSERT_EQ(sqlite3_open((dir / "data" / "prefs.sqlite").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'prefs'", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // Copied into a string now, because SQLite frees the column's text when the statement is
  // finalized.
  const std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  // SQLite keeps the text of the CREATE TABLE statement, so these two checks depend on its
  // spelling and spacing as well as its meaning.
  EXPECT_NE(sql.find("key TEXT PRIMARY KEY NOT NULL"), std::string::npos) << sql;
  EXPECT_NE(sql.find("CHECK(type IN ('int','float','string'))"), std::string::npos) << sql;
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_TRUE(fs::exists(dir / "data" / "log.txt"));
}

TEST_F(AppScriptTest, ScriptDrivesTheGameAndTheStoreKeepsItsWrites) {
  // The script also pins the syntax: the comment after 42 is not part of the value, the space
  // inside Nitro Ramps is kept, and 0.25 passes for an expected 0.25001, so floats are compared
  // with a tolerance.
  const RunResult r = RunScript(
      "# start-up\n"
      "expect scene MainMenu\n"
      "expect screen Main\n"
      "set pref COINS int 42   # trailing comment\n"
      "set pref Name string Nitro Ramps\n"
      "set pref Volume float 0.25\n"
      "frames 3\n"
      "wait 0.5\n"
      "expect pref COINS 42\n"
      "expect pref Volume 0.25001\n"
      "expect pref Name Nitro Ramps\n"
      "expect log ^Nitro Ramps .* starting\n");
  ASSERT_EQ(r.status, 0) << r.output;
  // Read from the file after the game has exited, so the value must have been written out and not
  // just held in memory.
  EXPECT_EQ(StoredValue("COINS"), "int:42");
  EXPECT_EQ(StoredValue("Name"), "string:Nitro Ramps");
}

TEST_F(AppScriptTest, FailuresNameTheFileAndLineAndExitThree) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"frames 1\nteleport home\n", ":2: unknown command 'teleport'"},
      {"frames x\n", ":1: frames takes a whole number from 0 to 2147483647, got 'x'"},
      {"frames 1 2\n", ":1: malformed command, expected: frames N"},
      // Numbers past what a frame count holds are refused, not wrapped.
      {"frames 4294967297\n", ":1: frames takes a whole number from 0 to 2147483647, got '4294967297'"},
      {"frames 2147483648\n", ":1: frames takes a whole number from 0 to 2147483647, got '2147483648'"},
      {"frames 99999999999999999999\n", ":1: frames takes a whole number"},
      {"frames -1\n", ":1: frames takes a whole number"},
      {"frames +5\n", ":1: frames takes a whole number"},
      {"wait 1e300\n", ":1: wait takes seconds from 0 to 35791394, got '1e300'"},
      {"wait 40000000\n", ":1: wait takes seconds from 0 to 35791394, got '40000000'"},
      {"wait nan\n", ":1: wait takes seconds"},
      // Linear-time matching: this pattern made the old matcher backtrack for minutes.
      {"expect log ^(.*.*.*.*.*)*XYZ$\n", ":1: no log line matches /^(.*.*.*.*.*)*XYZ$/"},
      {"expect log a(?=b)\n", ":1: bad regex /a(?=b)/: "},
      {"expect pref NEVER_SET 1\n", ":1: pref NEVER_SET is not stored"},
      {"set pref COINS int 7\nexpect pref COINS 8\n", ":2: pref COINS is 7 (int), expected 8"},
      {"expect screen Garage\n", ":1: expected screen Garage, the screen is Main"},
      {"expect screen Nowhere\n", ":1: unknown screen name 'Nowhere'"},
      {"expect scene GamePlay\n", ":1: expected scene GamePlay, the scene is MainMenu"},
      {"expect log (unclosed\n", ":1: bad regex"},
      {"set pref X int 99999999999\n", ":1: not a 32-bit integer"},
  };
  // The cases share one store, and the COINS value set by one is still there for those after it.
  // NEVER_SET must therefore stay a key that no case sets.
  for (const auto& c : cases) {
    const RunResult r = RunScript(c.script);
    EXPECT_EQ(r.status, 3) << c.script << r.output;
    // The messages start at the colon, so the first case looks for "test.script:2: unknown command
    // 'teleport'", which pins the file name and the line as well. Some give only the start of the
    // message, which a search accepts.
    EXPECT_NE(r.output.find("test.script" + std::string(c.message)), std::string::npos)
        << "script:\n" << c.script << "output:\n" << r.output;
  }
}

TEST_F(AppScriptTest, QuitEndsTheRunAndBadFlagsExitTwo) {
  // The second line would fail with status 3 if it ran, so status 0 shows that quit ends the
  // script before it.
  EXPECT_EQ(RunScript("quit\nexpect scene Nowhere\n").status, 0);
  const RunResult bad = RunGame("--headless --bogus");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("unknown option '--bogus'"), std::string::npos);
  EXPECT_NE(bad.output.find("Usage:"), std::string::npos);
  EXPECT_EQ(RunGame("--frames minus").status, 2);
  // A folder given as the script is no script that passes.
  const RunResult folder = RunGame("--headless --data-dir " + (dir / "data").string() + " --script " + dir.string());
  EXPECT_EQ(folder.status, 3) << folder.output;
  EXPECT_NE(folder.output.find(dir.string() + ": cannot read the script: it is a directory"), std::string::npos)
      << folder.output;
  EXPECT_EQ(RunGame("--help").status, 0);
}

TEST_F(AppScriptTest, DamagedStoreIsMovedAsideAndTheGameStillStarts) {
  fs::create_directories(dir / "data");
  // Plain text lacks the header of an SQLite file, so it cannot be opened as a database.
  std::ofstream(dir / "data" / "prefs.sqlite") << "this is not a database, it is a shopping list";
  const RunResult r = RunScript("set pref COINS int 5\nexpect pref COINS 5\n");
  ASSERT_EQ(r.status, 0) << r.output;
  bool found = false;
  for (const auto& e : fs::directory_iterator(dir / "data")) {
    // Only the start of the moved file's name is known here, so the folder is searched for it;
    // rfind from position 0 tests for a prefix. A write-ahead log moved along with the store would
    // share that prefix but not hold the text, so names with -wal are skipped.
    if (e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0 &&
        e.path().filename().string().find("-wal") == std::string::npos) {
      found = true;
      std::ifstream in(e.path());
      std::string text((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(text, "this is not a database, it is a shopping list");
    }
  }
  EXPECT_TRUE(found) << r.output;
  // The write went into a new store under the old name, next to the damaged file.
  EXPECT_EQ(StoredValue("COINS"), "int:5");
}

TEST_F(AppScriptTest, SameSeedGivesTheSameLog) {
  auto logOf = [&](const std::string& sub) {
    const fs::path data = dir / sub;
    const RunResult r = RunGame("--headless --frames 120 --seed 7 --log-level debug --data-dir " + data.string());
    // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
    // lambda that returns a string.
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(data / "log.txt");
    std::string text, line;
    while (std::getline(in, line)) {
      // The two runs use different folders, so a line that names the folder would differ even when
      // the game behaved the same.
      if (line.find(data.string()) == std::string::npos) text += line + "\n";  // drop the data path
    }
    return text;
  };
  const std::string first = logOf("a");
  // Two empty logs would also be equal, so the first must hold something for the comparison to
  // mean anything.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, logOf("b"));
}
