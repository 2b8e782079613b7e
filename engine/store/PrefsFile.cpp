#include "engine/store/PrefsFile.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>

#include "engine/store/PrefsLog.h"

namespace fs = std::filesystem;

namespace engine {

using namespace prefslog;

namespace {

constexpr const char* kFileName = "prefs.sqlite";
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
// Long enough to ride out a tool reading the file, short enough not to hang a frame for long.
constexpr int kBusyTimeoutMs = 2000;

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
  return buf;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

fs::path WithSuffix(const fs::path& path, const char* suffix) {
  return fs::path(path.native() + suffix);
}

// Runs one statement that yields at most a single text; empty on error.
std::string QueryText(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* stmt = nullptr;
  std::string result;
  rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      result = text ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return result;
}

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Checks that an existing prefs table has exactly the three columns we write.
// `foreign` is set for another program's database (tables, but no prefs).
bool TableShapeOk(sqlite3* db, std::string& problem, bool& foreign, int& rc) {
  const std::string kind =
      QueryText(db, "SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE", rc);
  if (rc != SQLITE_OK) return false;
  if (kind.empty()) {
    // An empty file becomes the store; another program's database is not ours to add to.
    const std::string other = QueryText(db, "SELECT name FROM sqlite_master LIMIT 1", rc);
    if (rc != SQLITE_OK) return false;
    foreign = !other.empty();
    if (foreign) problem = "it is another program's database (it holds " + Quoted(other) + " and no prefs table)";
    return !foreign;
  }
  if (kind != "table") {
    problem = "'prefs' is a " + kind + ", not a table";
    return false;
  }
  struct Column {
    const char* name;
    const char* type;
    int pk;
  };
  constexpr Column kExpected[] = {{"key", "TEXT", 1}, {"type", "TEXT", 0}, {"value", "", 0}};
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')",
                          -1, &stmt, nullptr);
  bool ok = rc == SQLITE_OK;
  size_t count = 0;
  while (ok && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const char* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    ok = count < std::size(kExpected) && name && type &&
         sqlite3_stricmp(name, kExpected[count].name) == 0 &&
         sqlite3_stricmp(type, kExpected[count].type) == 0 && sqlite3_column_int(stmt, 2) == 1 &&
         sqlite3_column_int(stmt, 3) == kExpected[count].pk;
    ++count;
  }
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) rc = SQLITE_OK;
  sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) return false;
  if (!ok || count != std::size(kExpected)) {
    problem = "table 'prefs' has the wrong columns";
    return false;
  }
  return true;
}

enum class FileState { Ok, Damaged, Foreign, Unusable };

// Opens the file and checks it before anything is written to it, so a damaged
// file is left byte for byte as it was found.
FileState OpenFile(const fs::path& file, sqlite3*& db, std::string& problem) {
  const bool existed = Exists(file);
  db = nullptr;
  int rc = sqlite3_open_v2(
      file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto fail = [&](FileState state, std::string why) {
    problem = std::move(why);
    sqlite3_close(db);
    db = nullptr;
    return state;
  };
  if (rc != SQLITE_OK) {
    const std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return fail(
        existed && (rc & 0xff) == SQLITE_CANTOPEN ? FileState::Damaged : FileState::Unusable, why);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Closing after a failed check must not checkpoint a WAL into the file we move aside.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  const std::string check = QueryText(db, "PRAGMA quick_check(1)", rc);
  if (rc != SQLITE_OK) {
    return fail(IsDamage(rc) ? FileState::Damaged : FileState::Unusable, sqlite3_errmsg(db));
  }
  if (check != "ok") return fail(FileState::Damaged, "quick check: " + check);
  std::string shapeProblem;
  bool foreign = false;
  if (!TableShapeOk(db, shapeProblem, foreign, rc)) {
    if (rc != SQLITE_OK) {
      return fail(IsDamage(rc) ? FileState::Damaged : FileState::Unusable, sqlite3_errmsg(db));
    }
    return fail(foreign ? FileState::Foreign : FileState::Damaged, shapeProblem);
  }
  if (sqlite3_db_readonly(db, "main") == 1) return fail(FileState::Unusable, "the file is read-only");
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  const std::string mode = QueryText(db, "PRAGMA journal_mode=WAL", rc);
  if (rc != SQLITE_OK || sqlite3_stricmp(mode.c_str(), "wal") != 0) {
    LogOneLine(LogLevel::Warning, "Prefs store: " + QuotedPath(file) +
                                      " runs without a WAL journal (" +
                                      (rc != SQLITE_OK ? std::string(sqlite3_errmsg(db)) : mode) +
                                      "); writes stay durable but are slower");
  }
  // Each commit reaches the disk before the setter returns.
  sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  return FileState::Ok;
}

// Opens the file for reading only, for a store that cannot be written. A WAL
// needs its -shm beside it, which a read-only folder may not let us make;
// then the file is read as it stands ("immutable"), without the journal.
sqlite3* OpenReadOnly(const fs::path& file, std::string& problem) {
  for (const bool immutable : {false, true}) {
    sqlite3* db = nullptr;
    const std::string uri = "file:" + file.native() + (immutable ? "?immutable=1" : "");
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db, 1);
      sqlite3_busy_timeout(db, kBusyTimeoutMs);
      const std::string check = QueryText(db, "PRAGMA quick_check(1)", rc);
      std::string shapeProblem;
      bool foreign = false;
      if (rc == SQLITE_OK && check == "ok" && TableShapeOk(db, shapeProblem, foreign, rc)) return db;
      problem = rc != SQLITE_OK ? sqlite3_errmsg(db) : check != "ok" ? "quick check: " + check : shapeProblem;
    } else {
      problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
    sqlite3_close(db);
  }
  return nullptr;
}

struct Salvage {
  int carried = 0;
  int dropped = 0;
};

// Copies every valid row of the prefs table in `from` (a file just moved
// aside) into the fresh store `to`. A row is valid when its type is known
// and its value is of that type; reading stops at the first damaged page.
Salvage CarryValidRows(const fs::path& from, sqlite3* to) {
  Salvage result;
  sqlite3* old = nullptr;
  const std::string uri = "file:" + from.native() + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &old, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(old);
    return result;
  }
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* write = nullptr;
  if (sqlite3_exec(to, PrefsFile::kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(old, "SELECT key, type, value FROM prefs", -1, &read, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(to, "INSERT OR IGNORE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &write,
                         nullptr) == SQLITE_OK) {
    sqlite3_exec(to, "BEGIN", nullptr, nullptr, nullptr);
    while (sqlite3_step(read) == SQLITE_ROW) {
      const char* type = reinterpret_cast<const char*>(sqlite3_column_text(read, 1));
      const int valueType = sqlite3_column_type(read, 2);
      const std::string t = type ? type : "";
      const bool valid = sqlite3_column_type(read, 0) == SQLITE_TEXT &&
                         ((t == "int" && valueType == SQLITE_INTEGER) || (t == "float" && valueType == SQLITE_FLOAT) ||
                          (t == "string" && valueType == SQLITE_TEXT));
      if (valid) {
        for (int i = 0; i < 3; ++i) sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
        if (sqlite3_step(write) == SQLITE_DONE && sqlite3_changes(to) == 1) {
          ++result.carried;
        } else {
          ++result.dropped;
        }
        sqlite3_reset(write);
      } else {
        ++result.dropped;
      }
    }
    if (sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_exec(to, "ROLLBACK", nullptr, nullptr, nullptr);
      result.dropped += result.carried;
      result.carried = 0;
    }
  }
  sqlite3_finalize(read);
  sqlite3_finalize(write);
  sqlite3_close(old);
  return result;
}

struct MovedAside {
  fs::path path;
  std::string error;  // empty when the file and its companions all moved
};

// Renames the file and its journal companions to <file>.<label>-<UTC time>
// (label "corrupt" or "foreign"), adding -1, -2, ... when that name is taken.
// Nothing is overwritten or deleted.
MovedAside MoveAside(const fs::path& file, const char* label) {
  const std::string base = file.native() + "." + label + "-" + UtcStamp();
  MovedAside result;
  for (int n = 0;; ++n) {
    fs::path candidate(n == 0 ? base : base + "-" + std::to_string(n));
    bool taken = Exists(candidate);
    for (const char* suffix : kCompanions) taken = taken || Exists(WithSuffix(candidate, suffix));
    if (!taken) {
      result.path = std::move(candidate);
      break;
    }
  }
  std::error_code ec;
  fs::rename(file, result.path, ec);
  if (ec) {
    result.error = "could not rename it: " + ec.message();
    return result;
  }
  for (const char* suffix : kCompanions) {
    const fs::path companion = WithSuffix(file, suffix);
    if (!Exists(companion)) continue;
    fs::rename(companion, WithSuffix(result.path, suffix), ec);
    if (ec) {
      result.error = "could not move " + QuotedPath(companion) + " aside: " + ec.message();
      return result;
    }
  }
  return result;
}

}  // namespace

fs::path PrefsFile::PathIn(const fs::path& dataDir) { return dataDir / kFileName; }

PrefsFile::Opened PrefsFile::Open(const fs::path& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (!ec && !fs::is_directory(dataDir, ec) && !ec) {
    ec = std::make_error_code(std::errc::not_a_directory);
  }
  if (ec) {
    LogOneLine(LogLevel::Warning, "Prefs store: cannot use data directory " + QuotedPath(dataDir) +
                                      " (" + ec.message() + "); " + kInMemoryNote);
    return {};
  }

  const fs::path file = PathIn(dataDir);
  sqlite3* db = nullptr;
  std::string problem;
  FileState state = OpenFile(file, db, problem);
  if (state == FileState::Damaged || state == FileState::Foreign) {
    const bool damaged = state == FileState::Damaged;
    const MovedAside aside = MoveAside(file, damaged ? "corrupt" : "foreign");
    const std::string what = QuotedPath(file) + (damaged ? " is damaged (" : " is not a store (") + problem + ")";
    if (!aside.error.empty()) {
      LogOneLine(LogLevel::Error, "Prefs store: " + what + " and " + aside.error + "; " + kInMemoryNote);
      return {};
    }
    state = OpenFile(file, db, problem);
    std::string rows;
    if (state == FileState::Ok && damaged) {
      // One bad row must not cost the player every coin and unlock.
      const Salvage salvage = CarryValidRows(aside.path, db);
      if (salvage.carried + salvage.dropped > 0) {
        rows = " with its " + std::to_string(salvage.carried) + " valid rows (" + std::to_string(salvage.dropped) +
               " dropped)";
      }
    }
    LogOneLine(LogLevel::Error, "Prefs store: " + what + "; moved it aside to " + QuotedPath(aside.path) +
                                    " and started a fresh store" + rows);
  }
  if (state != FileState::Ok && Exists(file)) {
    // Readable but not writable (a read-only folder or file system, a full
    // disk): the player's progress is read, and the game writes nowhere else.
    std::string readProblem;
    if (sqlite3* readOnly = OpenReadOnly(file, readProblem)) return {readOnly, true, problem};
    problem += "; reading it failed too: " + readProblem;
  }
  if (state != FileState::Ok) {
    LogOneLine(LogLevel::Warning, "Prefs store: cannot open " + QuotedPath(file) +
                                      " in data directory " + QuotedPath(dataDir) + " (" + problem +
                                      "); " + kInMemoryNote);
    return {};
  }

  return {db, false, {}};
}

}  // namespace engine
