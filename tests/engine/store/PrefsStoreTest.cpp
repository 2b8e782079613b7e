/*
 * Exercises PrefsStore against real SQLite files in temporary folders: what survives a reopen,
 * what happens to damaged, foreign or unwritable files, and how a session carries on in memory
 * when saving fails. Tests usually prepare or inspect the file through a second SQLite connection
 * or as raw bytes, open a store on its folder, then check values, files left beside it and
 * captured log lines. Because warnings are counted exactly, the log is cleared before each test
 * and again between cases. Tests that lower process limits or drop rights run in a child process
 * and report through its exit code.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <regex>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/store/PrefsStore.h"
#include "engine/store/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nitro_test::TempDir;

// Matches names such as prefs.sqlite.corrupt-20240131T235959Z, with an optional -N when that name
// was taken. Used with regex_match, which needs the whole name to fit, so a -wal file moved along
// with the store is not counted as a second aside file.
const std::regex kAsideName(R"(prefs\.sqlite\.corrupt-\d{8}T\d{6}Z(-\d+)?)");

// A file that doesn't exist reads as an empty string, so callers that care about the difference
// check fs::exists first.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

fs::path WithSuffix(const fs::path& path, const char* suffix) {
  return fs::path(path.native() + suffix);
}

std::vector<fs::path> AsideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (std::regex_match(entry.path().filename().string(), kAsideName))
      found.push_back(entry.path());
  }
  return found;
}

// Returns the captured log lines that contain the text. Tests compare the size with 1 to prove
// both that a warning was given and that it was not repeated.
std::vector<std::string> LinesContaining(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& line : Debug::Captured()) {
    if (line.find(text) != std::string::npos) lines.push_back(line);
  }
  return lines;
}

// Formats a time the way aside names do, in UTC: time 0 gives 19700101T000000Z.
std::string UtcStamp(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
  return buf;
}

// A second connection to the store file, as a tool or the black-box tests use.
class OtherConnection {
 public:
  // Creates the file when it is missing, which lets a test build a database before any store has
  // opened the folder. SQLite normally hands back a handle even when opening fails, so the error
  // text can still be read and the handle closed.
  explicit OtherConnection(const fs::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
    }
  }
  ~OtherConnection() { sqlite3_close(db_); }

  // Leaves the WAL as it is at close instead of folding it into the file.
  void KeepWalOnClose() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

  // Runs one or more statements separated by semicolons. The error text is allocated by SQLite and
  // has to go back through sqlite3_free, which accepts null.
  void Exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error))
        << sql << ": " << (error ? error : "");
    sqlite3_free(error);
  }

  // First column of the first row, or "<none>".
  std::string Text(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string result = "<none>";
    EXPECT_EQ(SQLITE_OK, sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr))
        << sql << ": " << sqlite3_errmsg(db_);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      // SQLite converts numbers to text here, so an integer 4200 comes back as "4200". An SQL NULL
      // gives a null pointer, which must not reach std::string.
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      result = text ? reinterpret_cast<const char*>(text) : "<null>";
    }
    sqlite3_finalize(stmt);
    return result;
  }

 private:
  sqlite3* db_ = nullptr;
};

// GoogleTest builds a new fixture for each test, so each one starts with its own temporary folder
// and an empty log.
class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Debug::ClearCapture(); }

  fs::path File() const { return tmp.Path() / "prefs.sqlite"; }

  TempDir tmp{"nitro-prefs"};
};

TEST_F(PrefsStoreTest, ValuesSurviveCloseAndReopen) {
  // Neither folder level exists yet, so Open has to create the whole path.
  const fs::path dataDir = tmp.Path() / "nested" / "data";
  {
    auto store = PrefsStore::Open(dataDir);
    ASSERT_FALSE(store->InMemoryOnly());
    EXPECT_EQ(dataDir / "prefs.sqlite", store->File());
    store->SetInt("COINS", 500);
    store->SetInt("COINS", 420);
    store->SetInt("Min", INT_MIN);
    store->SetInt("Max", INT_MAX);
    store->SetFloat("SOUND_VOLUME", 0.35f);
    store->SetFloat("Tiny", -1e-30f);
    store->SetString("Name", "Zoë \"Turbo\" Ramírez");
    store->SetString("Empty", "");
    // Rewriting a key under another type must replace the type as well as the value. After the
    // reopen Level1 reads as the int 3, and a string read gives the default.
    store->SetString("Level1", "was text");
    store->SetInt("Level1", 3);
    store->SetInt("Gone", 1);
    store->DeleteKey("Gone");
    // Deleting a key that was never stored must do nothing and log nothing; the check for an empty
    // log at the end covers this.
    store->DeleteKey("NeverStored");
  }
  {
    auto store = PrefsStore::Open(dataDir);
    EXPECT_EQ(420, store->GetInt("COINS", -1));
    EXPECT_EQ(INT_MIN, store->GetInt("Min"));
    EXPECT_EQ(INT_MAX, store->GetInt("Max"));
    EXPECT_EQ(0.35f, store->GetFloat("SOUND_VOLUME"));
    EXPECT_EQ(-1e-30f, store->GetFloat("Tiny"));
    EXPECT_EQ("Zoë \"Turbo\" Ramírez", store->GetString("Name"));
    EXPECT_TRUE(store->HasKey("Empty"));
    // A stored empty string is a value, not an absence, so the default must not be returned.
    EXPECT_EQ("", store->GetString("Empty", "default"));
    EXPECT_EQ(3, store->GetInt("Level1"));
    EXPECT_EQ("default", store->GetString("Level1", "default"));
    EXPECT_FALSE(store->HasKey("Gone"));
    EXPECT_EQ(-1, store->GetInt("Gone", -1));
    EXPECT_FALSE(store->HasKey("NeverStored"));

    const auto raw = store->Raw("SOUND_VOLUME");
    ASSERT_TRUE(raw.has_value());
    EXPECT_EQ(PrefValue::Type::Float, raw->type);
    // The float is widened to double without rounding to a shorter decimal: 0.35f is stored as
    // about 0.34999999404, not 0.35. That is why it narrows back to exactly the same float.
    EXPECT_EQ(static_cast<double>(0.35f), raw->floatValue);
    EXPECT_FALSE(store->Raw("Gone").has_value());

    store->DeleteAll();
  }
  auto store = PrefsStore::Open(dataDir);
  EXPECT_FALSE(store->HasKey("COINS"));
  EXPECT_EQ(500, store->GetInt("COINS", 500));
  EXPECT_TRUE(LinesContaining("Prefs store").empty());
}

TEST_F(PrefsStoreTest, ReadingAnotherTypeReturnsTheDefault) {
  auto store = PrefsStore::Open(tmp.Path());
  store->SetInt("I", 7);
  store->SetFloat("F", 2.5f);
  store->SetString("S", "text");
  for (const std::string key : {"I", "F", "S"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(store->HasKey(key));
    EXPECT_EQ(key == "I" ? 7 : -1, store->GetInt(key, -1));
    EXPECT_EQ(key == "F" ? 2.5f : -1.0f, store->GetFloat(key, -1.0f));
    EXPECT_EQ(key == "S" ? "text" : "default", store->GetString(key, "default"));
  }
  // A plain mismatch is the caller's business, not damage worth a warning.
  EXPECT_TRUE(LinesContaining("Prefs store").empty());
}

// Covers rows changed by another connection while the store is open. Each bad row gives the
// caller's default and one warning naming the key, and the store stays on its file.
TEST_F(PrefsStoreTest, RowsThatDontFitReadTheDefaultWithOneWarning) {
  enum class Read { Int, Float, String };
  struct Case {
    const char* key;
    const char* type;
    const char* value;  // SQL literal, as another tool might have written it
    Read read;
    bool rawReadable;  // the row itself is consistent, only too big for the getter
  };
  // Two kinds of misfit are mixed here. 5000000000 is a proper integer above INT_MAX (2147483647),
  // and 1e300 a proper real above the float limit of about 3.4e38, so Raw can still return them.
  // In the others the stored SQL type contradicts the type column, even for 'float' with the
  // integer 1, so Raw gives nothing.
  const Case cases[] = {
      {"BeyondInt", "int", "5000000000", Read::Int, true},
      {"BelowInt", "int", "-2147483649", Read::Int, true},
      {"IntAsText", "int", "'12'", Read::Int, false},
      {"IntAsReal", "int", "1.5", Read::Int, false},
      {"BeyondFloat", "float", "1e300", Read::Float, true},
      {"FloatAsText", "float", "'0.5'", Read::Float, false},
      {"FloatAsInteger", "float", "1", Read::Float, false},
      {"StringAsInteger", "string", "42", Read::String, false},
      {"StringAsBlob", "string", "x'00ff'", Read::String, false},
  };
  auto store = PrefsStore::Open(tmp.Path());
  {
    OtherConnection other(File());
    for (const Case& c : cases) {
      other.Exec(std::string("INSERT INTO prefs(key, type, value) VALUES('") + c.key + "', '" +
                 c.type + "', " + c.value + ")");
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Debug::ClearCapture();
    // The second read must give the same default without a second warning, otherwise a game that
    // polls a key would flood the log.
    for (int i = 0; i < 2; ++i) {
      switch (c.read) {
        case Read::Int:
          EXPECT_EQ(-7, store->GetInt(c.key, -7));
          break;
        case Read::Float:
          EXPECT_EQ(-7.0f, store->GetFloat(c.key, -7.0f));
          break;
        case Read::String:
          EXPECT_EQ("default", store->GetString(c.key, "default"));
          break;
      }
    }
    // The key is searched with its quotes, so only a message that names exactly this key counts.
    EXPECT_EQ(1u, LinesContaining(std::string("'") + c.key + "'").size());
    EXPECT_EQ(c.rawReadable, store->Raw(c.key).has_value());
  }
  EXPECT_FALSE(store->InMemoryOnly());

  // Writing the key repairs it.
  store->SetInt("IntAsText", 12);
  EXPECT_EQ(12, store->GetInt("IntAsText"));
}

// Whatever the damage, Open must keep the old file byte for byte under a corrupt- name, say so in
// one line that gives both paths, and leave an empty, working store in its place.
TEST_F(PrefsStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarted) {
  const std::string garbage = std::string(4096, '\x5a') + "definitely not SQLite";
  struct Case {
    const char* name;
    std::function<void(const fs::path& file)> damage;
  };
  const Case cases[] = {
      {"garbage bytes with a stale wal",
       [&](const fs::path& file) {
         WriteBytes(file, garbage);
         WriteBytes(WithSuffix(file, "-wal"), "stale journal bytes");
       }},
      {"prefs table of another shape",
       [](const fs::path& file) {
         // The temporary connection closes at the end of this statement, so the table is in the
         // file before Open looks at it.
         OtherConnection(file).Exec(
             "CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES('COINS', '9000')");
       }},
      {"prefs table of another shape, still in the wal",
       [](const fs::path& file) {
         OtherConnection other(file);
         // Turning off automatic checkpoints, together with KeepWalOnClose, leaves the table only
         // in the -wal file. Open must judge the database with its WAL, and must move both files
         // to keep the data.
         other.Exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0");
         other.Exec(
             "CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES('COINS', 1)");
         other.KeepWalOnClose();
       }},
      {"a page overwritten",
       [](const fs::path& file) {
         {
           auto store = PrefsStore::Open(file.parent_path());
           // 200 values of 300 characters are at least 60000 bytes, far more than the 16384 the
           // size check asks for, so the overwritten range lies inside the file.
           for (int i = 0; i < 200; ++i) {
             store->SetString("Key" + std::to_string(i),
                              std::string(300, static_cast<char>('a' + i % 26)));
           }
         }
         std::string bytes = ReadBytes(file);
         ASSERT_GT(bytes.size(), 4u * 4096);
         // Overwrites bytes 12288 to 16383 and leaves the start of the file alone, so the header
         // still looks like SQLite and the damage has to be found further in.
         bytes.replace(3 * 4096, 4096, std::string(4096, '\xab'));
         WriteBytes(file, bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir("nitro-prefs");
    const fs::path file = dir.Path() / "prefs.sqlite";
    c.damage(file);
    // The snapshots must be taken before Open, which moves the files and may create new ones under
    // the same names.
    const std::string before = ReadBytes(file);
    const bool hadWal = fs::exists(WithSuffix(file, "-wal"));
    const std::string walBefore = ReadBytes(WithSuffix(file, "-wal"));
    Debug::ClearCapture();

    auto store = PrefsStore::Open(dir.Path());
    ASSERT_FALSE(store->InMemoryOnly());
    EXPECT_EQ(file, store->File());

    const std::vector<fs::path> aside = AsideFiles(dir.Path());
    ASSERT_EQ(1u, aside.size());
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(),
                                 std::regex(R"(prefs\.sqlite\.corrupt-\d{8}T\d{6}Z)")))
        << aside[0];
    EXPECT_EQ(before, ReadBytes(aside[0]));
    if (hadWal) {
      // SQLite finds a WAL by the database's name plus -wal, so the moved WAL has to take the new
      // name too. Left behind, it would sit beside the fresh store.
      EXPECT_EQ(walBefore, ReadBytes(WithSuffix(aside[0], "-wal")));
    }

    const std::vector<std::string> lines = LinesContaining("Prefs store");
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(std::string::npos, lines[0].find('\n')) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find(file.string())) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find(aside[0].string())) << lines[0];

    EXPECT_FALSE(store->HasKey("COINS"));
    store->SetInt("COINS", 10);
    store.reset();
    store = PrefsStore::Open(dir.Path());
    EXPECT_EQ(10, store->GetInt("COINS"));
    // Still one aside file after the second Open: the fresh store is accepted as it is and not
    // moved in turn.
    EXPECT_EQ(1u, AsideFiles(dir.Path()).size());
  }
}

TEST_F(PrefsStoreTest, UnreadableStorePathIsMovedAsideWithItsContents) {
  // A folder sits where the database file should be, so SQLite can't open it. It has to be moved
  // whole, with its contents intact.
  fs::create_directories(File() / "inner");
  WriteBytes(File() / "inner" / "keep.txt", "kept");

  auto store = PrefsStore::Open(tmp.Path());
  ASSERT_FALSE(store->InMemoryOnly());
  const std::vector<fs::path> aside = AsideFiles(tmp.Path());
  ASSERT_EQ(1u, aside.size());
  EXPECT_EQ("kept", ReadBytes(aside[0] / "inner" / "keep.txt"));
  EXPECT_EQ(1u, LinesContaining(aside[0].string()).size());
  store->SetInt("COINS", 3);
  EXPECT_EQ(3, store->GetInt("COINS"));
}

TEST_F(PrefsStoreTest, MovingAsideNeverOverwritesAnEarlierDamagedFile) {
  const std::string garbage = "not a database, just text long enough to be read as a header";
  WriteBytes(File(), garbage);
  // Earlier aside files under every name this open could pick without a suffix.
  const std::time_t now = std::time(nullptr);
  std::vector<fs::path> decoys;
  // Takes four names, from one second before to two seconds after now, so the clock may tick
  // before Open picks its stamp. If Open runs at 120000Z, that name exists already and the file
  // must become 120000Z-N.
  for (std::time_t t = now - 1; t <= now + 2; ++t) {
    decoys.push_back(tmp.Path() / ("prefs.sqlite.corrupt-" + UtcStamp(t)));
    WriteBytes(decoys.back(), "earlier " + decoys.back().filename().string());
  }

  auto store = PrefsStore::Open(tmp.Path());
  EXPECT_FALSE(store->InMemoryOnly());
  for (const fs::path& decoy : decoys) {
    EXPECT_EQ("earlier " + decoy.filename().string(), ReadBytes(decoy));
  }
  std::vector<fs::path> moved;
  for (const fs::path& path : AsideFiles(tmp.Path())) {
    // The decoys match the aside pattern as well, so the moved file is recognised by its contents
    // and not by its name.
    if (ReadBytes(path) == garbage) moved.push_back(path);
  }
  ASSERT_EQ(1u, moved.size());
  EXPECT_TRUE(std::regex_match(moved[0].filename().string(),
                               std::regex(R"(prefs\.sqlite\.corrupt-\d{8}T\d{6}Z-\d+)")))
      << moved[0];
}

TEST_F(PrefsStoreTest, UnusableDataDirectoryRunsInMemoryWithOneWarning) {
  // A path through a regular file fails even for root.
  const fs::path blocker = tmp.Path() / "blocker";
  WriteBytes(blocker, "a plain file");
  // The first path would need a folder inside a plain file, the second is the plain file itself.
  // Both must fall back to memory and leave the file's contents alone.
  for (const fs::path& dataDir : {blocker / "sub", blocker}) {
    SCOPED_TRACE(dataDir);
    Debug::ClearCapture();
    auto store = PrefsStore::Open(dataDir);
    EXPECT_TRUE(store->InMemoryOnly());
    EXPECT_TRUE(store->File().empty());
    EXPECT_EQ(1u, LinesContaining(dataDir.string()).size());
    EXPECT_EQ(1u, LinesContaining("Prefs store").size());
    store->SetInt("COINS", 250);
    EXPECT_EQ(250, store->GetInt("COINS"));
    EXPECT_EQ("a plain file", ReadBytes(blocker));
  }
}

TEST_F(PrefsStoreTest, AnotherConnectionSeesEachWriteAsSoonAsItReturns) {
  auto store = PrefsStore::Open(tmp.Path());
  OtherConnection other(File());
  // Joins the declared type, the value and SQLite's own storage type, as in int|750|integer. Text
  // finalizes its statement on each call, so no read transaction stays open and the next call sees
  // the latest commit.
  auto row = [&](const char* key) {
    return other.Text(std::string("SELECT type || '|' || value || '|' || typeof(value) FROM prefs "
                                  "WHERE key = '") +
                      key + "'");
  };
  store->SetInt("COINS", 750);
  EXPECT_EQ("int|750|integer", row("COINS"));
  store->SetFloat("SOUND_VOLUME", 0.5f);
  EXPECT_EQ("float|0.5|real", row("SOUND_VOLUME"));
  store->SetString("Name", "Ada");
  EXPECT_EQ("string|Ada|text", row("Name"));
  store->SetInt("COINS", 10);
  EXPECT_EQ("int|10|integer", row("COINS"));
  store->DeleteKey("COINS");
  EXPECT_EQ("<none>", row("COINS"));
  EXPECT_EQ("wal", other.Text("PRAGMA journal_mode"));
}

TEST_F(PrefsStoreTest, KeysAndValuesThatLookLikeSqlRoundTrip) {
  // Includes the empty key and one with a zero byte in the middle. That one needs the explicit
  // length 10, since a plain literal would stop after "nul".
  const std::vector<std::string> keys = {
      "O'Brien", "\"double\"", "x'); DROP TABLE prefs; --",    "' OR '1'='1", "100%_*?",
      "",        "ключ",       std::string("nul\0inside", 10), "line\nbreak",
  };
  {
    auto store = PrefsStore::Open(tmp.Path());
    for (const std::string& key : keys) store->SetString(key, "value of " + key);
  }
  auto store = PrefsStore::Open(tmp.Path());
  for (const std::string& key : keys) {
    EXPECT_EQ("value of " + key, store->GetString(key)) << key;
  }
  // A lookup built by pasting text would match every row here.
  EXPECT_FALSE(store->HasKey("x' OR '1'='1"));
  // Fails if keys were cut at the zero byte, because the stored key would then be just "nul".
  EXPECT_FALSE(store->HasKey(std::string("nul", 3)));
  EXPECT_EQ(std::to_string(keys.size()),
            OtherConnection(File()).Text("SELECT count(*) FROM prefs"));
}

TEST_F(PrefsStoreTest, VanishedFileKeepsTheSessionInMemory) {
  const fs::path dataDir = tmp.Path() / "data";
  auto store = PrefsStore::Open(dataDir);
  store->SetInt("COINS", 600);
  store->SetInt("LEVEL_SESSIONS", 2);
  // On POSIX systems an open file stays writable after its name is removed, so SQLite's writes
  // might not fail by themselves. The store has to notice that the file is gone, or values would
  // be saved where nobody can find them.
  fs::remove_all(dataDir);
  Debug::ClearCapture();

  store->SetInt("COINS", 900);
  EXPECT_TRUE(store->InMemoryOnly());
  // The write that uncovers the loss must itself be kept, along with values stored earlier, such
  // as LEVEL_SESSIONS.
  EXPECT_EQ(900, store->GetInt("COINS"));
  EXPECT_EQ(2, store->GetInt("LEVEL_SESSIONS"));
  const std::vector<std::string> lines = LinesContaining("Prefs store");
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("'COINS'")) << lines[0];

  store->SetInt("COINS", 950);
  store->DeleteKey("LEVEL_SESSIONS");
  EXPECT_EQ(950, store->GetInt("COINS"));
  EXPECT_FALSE(store->HasKey("LEVEL_SESSIONS"));
  // Later writes go to memory without a new warning, so the count stays at one.
  EXPECT_EQ(1u, LinesContaining("Prefs store").size());
}

TEST_F(PrefsStoreTest, FullDiskWriteKeepsTheSessionInMemory) {
  // A file size limit stands in for a full disk; it lives and dies with the child process.
  const fs::path dataDir = tmp.Path();
  auto child = [&] {
    auto store = PrefsStore::Open(dataDir);
    store->SetInt("COINS", 600);
    // Growing a file past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // turns into a failed write that SQLite reports as an error.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    // 1 MiB against a limit of 64 KiB, so this write can't fit, while the small write before it
    // was made without a limit.
    const std::string big(1024 * 1024, 'x');
    store->SetString("Big", big);
    const bool kept =
        store->InMemoryOnly() && store->GetString("Big") == big && store->GetInt("COINS") == 600;
    // Asks the file through a separate connection, as the store itself would answer from memory. A
    // count of 0 shows that no part of the failed write was committed.
    const bool fileUntouched = OtherConnection(dataDir / "prefs.sqlite")
                                   .Text("SELECT count(*) FROM prefs WHERE key = 'Big'") == "0";
    store->SetInt("COINS", 700);
    std::_Exit(kept && fileUntouched && store->GetInt("COINS") == 700 ? 0 : 1);
  };
  EXPECT_EXIT(child(), ::testing::ExitedWithCode(0),
              "could not save 'Big' to '[^']*prefs.sqlite' \\(");
}

TEST_F(PrefsStoreTest, NanIsRefusedAndInfinityKept) {
  auto store = PrefsStore::Open(tmp.Path());
  store->SetFloat("Volume", 0.25f);
  // SQLite turns NaN into NULL, which would leave a float row without a number. The write is
  // refused with one warning, the earlier 0.25 stays, and the store keeps using its file.
  store->SetFloat("Volume", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(0.25f, store->GetFloat("Volume"));
  EXPECT_EQ(1u, LinesContaining("'Volume'").size());
  EXPECT_FALSE(store->InMemoryOnly());

  store->SetFloat("Far", -std::numeric_limits<float>::infinity());
  store.reset();
  store = PrefsStore::Open(tmp.Path());
  EXPECT_EQ(-std::numeric_limits<float>::infinity(), store->GetFloat("Far"));
}

TEST_F(PrefsStoreTest, InMemoryStoresAreSeparate) {
  auto first = PrefsStore::InMemory();
  auto second = PrefsStore::InMemory();
  EXPECT_TRUE(first->InMemoryOnly());
  EXPECT_TRUE(first->File().empty());
  first->SetInt("COINS", 5);
  EXPECT_EQ(5, first->GetInt("COINS"));
  EXPECT_FALSE(second->HasKey("COINS"));
  first->DeleteAll();
  EXPECT_FALSE(first->HasKey("COINS"));
}

// Tests copy a fixture into their temporary folder before opening it, because Open may move or
// rewrite what it finds.
fs::path Fixture(const char* name) { return fs::path(NITRO_FIXTURES) / "store" / name; }

// Bad rows found while opening, unlike those that appear later, send the whole file aside. The
// valid rows are then copied into the fresh store.
TEST_F(PrefsStoreTest, OneBadRowCostsOnlyItselfWhenTheFileGoesAside) {
  fs::copy_file(Fixture("prefs_bad_type_row.sqlite"), File());
  const std::string before = ReadBytes(File());

  auto store = PrefsStore::Open(tmp.Path());
  ASSERT_FALSE(store->InMemoryOnly());
  const std::vector<fs::path> aside = AsideFiles(tmp.Path());
  ASSERT_EQ(1u, aside.size());
  EXPECT_EQ(before, ReadBytes(aside[0]));  // kept as it was found
  const std::vector<std::string> lines = LinesContaining("Prefs store");
  ASSERT_EQ(1u, lines.size());
  // The counts match the checks below: COINS, Vehicle3Unlocked, SOUND_VOLUME and SG_NAME are
  // carried over, LEVEL_SESSIONS and GRAPHICS_QUALITY are dropped.
  EXPECT_NE(std::string::npos, lines[0].find("and started a fresh store with its 4 valid rows (2 dropped)"))
      << lines[0];

  EXPECT_EQ(4200, store->GetInt("COINS"));
  EXPECT_EQ(1, store->GetInt("Vehicle3Unlocked"));
  EXPECT_EQ(0.5f, store->GetFloat("SOUND_VOLUME"));
  EXPECT_EQ("Ace", store->GetString("SG_NAME"));
  EXPECT_FALSE(store->HasKey("LEVEL_SESSIONS"));
  EXPECT_FALSE(store->HasKey("GRAPHICS_QUALITY"));
  // The carried rows are in the file, not only in this session.
  store.reset();
  EXPECT_EQ("4200", OtherConnection(File()).Text("SELECT value FROM prefs WHERE key = 'COINS'"));
}

// A healthy database without a prefs table but with other tables belongs to something else. It is
// moved aside as foreign, not corrupt, and none of its tables may turn up in the new store.
TEST_F(PrefsStoreTest, AnotherProgramsDatabaseIsSetAsideNotAdopted) {
  fs::copy_file(Fixture("prefs_foreign.sqlite"), File());
  const std::string before = ReadBytes(File());

  auto store = PrefsStore::Open(tmp.Path());
  ASSERT_FALSE(store->InMemoryOnly());
  std::vector<fs::path> aside;
  // AsideFiles looks only for corrupt- names, so the foreign- name needs its own search.
  for (const auto& entry : fs::directory_iterator(tmp.Path())) {
    if (std::regex_match(entry.path().filename().string(), std::regex(R"(prefs\.sqlite\.foreign-\d{8}T\d{6}Z)"))) {
      aside.push_back(entry.path());
    }
  }
  ASSERT_EQ(1u, aside.size());
  EXPECT_EQ(before, ReadBytes(aside[0]));
  const std::vector<std::string> lines = LinesContaining("Prefs store");
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos,
            lines[0].find("is not a store (it is another program's database (it holds 'contacts' and no prefs table))"))
      << lines[0];
  store->SetInt("COINS", 7);
  store.reset();
  EXPECT_EQ("0", OtherConnection(File()).Text("SELECT count(*) FROM sqlite_master WHERE name = 'contacts'"));
  EXPECT_EQ("7", OtherConnection(File()).Text("SELECT value FROM prefs WHERE key = 'COINS'"));
  // An empty SQLite file is no other program's: it becomes the store.
  TempDir empty("nitro-prefs");
  // Setting user_version makes SQLite write a valid database file that has no tables.
  OtherConnection(empty.Path() / "prefs.sqlite").Exec("PRAGMA user_version = 1");
  EXPECT_FALSE(PrefsStore::Open(empty.Path())->InMemoryOnly());
  // The temporary store is closed by now, so prefs.sqlite should be the only entry, with no aside
  // file and no WAL left over.
  EXPECT_EQ(1u, std::distance(fs::directory_iterator(empty.Path()), fs::directory_iterator()));
}

// Failing to write must not cost the player the saved values: Open reads them into memory, accepts
// changes for the session, and leaves the file as it was.
TEST_F(PrefsStoreTest, AStoreThatCannotBeWrittenIsStillRead) {
  enum class Block { ReadOnlyFolder, FullDisk };
  const struct {
    const char* name;
    Block block;
    bool fixture;  // the bad-row fixture's rows minus its bad ones, else a store the game wrote (WAL)
  } cases[] = {
      {"read-only folder, store the game wrote", Block::ReadOnlyFolder, false},
      {"read-only folder, plain SQLite file", Block::ReadOnlyFolder, true},
      {"full disk at start-up", Block::FullDisk, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir("nitro-prefs");
    const fs::path file = dir.Path() / "prefs.sqlite";
    if (c.fixture) {
      fs::copy_file(Fixture("prefs_bad_type_row.sqlite"), file);
      // With the bad rows gone, the file gives no cause to be moved aside, and only the lack of
      // write access is tested.
      OtherConnection(file).Exec("DELETE FROM prefs WHERE key IN ('LEVEL_SESSIONS', 'GRAPHICS_QUALITY')");
    } else {
      auto writer = PrefsStore::Open(dir.Path());
      writer->SetInt("COINS", 4200);
      writer->SetInt("Vehicle3Unlocked", 1);
    }
    // In both branches the connection has closed by this point, so these are the settled bytes
    // that the parent compares after the child exits.
    const std::string before = ReadBytes(file);
    auto child = [&] {
      if (c.block == Block::ReadOnlyFolder) {
        // Root writes anywhere: the check runs as nobody.
        if (geteuid() == 0 && setuid(65534) != 0) std::_Exit(2);
        chmod(dir.Path().c_str(), 0555);
      } else {
        // Room for the test's own output, none for the 32 KB a WAL's index needs.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16 * 1024, 16 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      Debug::ClearCapture();
      auto store = PrefsStore::Open(dir.Path());
      const bool read = store->InMemoryOnly() && store->GetInt("COINS") == 4200 &&
                        store->GetInt("Vehicle3Unlocked") == 1;
      store->SetInt("COINS", 4300);  // earned this session, kept in memory
      const bool kept = store->GetInt("COINS") == 4300;
      const std::vector<std::string> lines = LinesContaining("Prefs store");
      const bool oneLine = lines.size() == 1 && lines[0].find("cannot write '" + file.string() + "'") != std::string::npos;
      // EXPECT_EXIT matches its pattern against the child's stderr, so the captured line is
      // printed there. It also shows what was logged when a case fails.
      std::fprintf(stderr, "%s\n", lines.empty() ? "(no line)" : lines[0].c_str());
      std::_Exit(read && kept && oneLine ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "Prefs store: cannot write .*; read its [0-9]+ values");
    EXPECT_EQ(before, ReadBytes(file));
    if (c.block == Block::ReadOnlyFolder) {
      // No aside file, journal or fresh store may appear beside the original. The full-disk case
      // is not held to this, since its folder is still writable.
      EXPECT_EQ(1, std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()));
    }
  }
}

}  // namespace
}  // namespace engine
