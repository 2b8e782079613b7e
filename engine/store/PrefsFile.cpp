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
bool TableShapeOk(sqlite3* db, std::string& problem, int& rc) {
  const std::string kind =
      QueryText(db, "SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE", rc);
  if (rc != SQLITE_OK) return false;
  if (kind.empty()) return true;  // created below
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

enum class FileState { Ok, Damaged, Unusable };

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
  if (!TableShapeOk(db, shapeProblem, rc)) {
    if (rc != SQLITE_OK) {
      return fail(IsDamage(rc) ? FileState::Damaged : FileState::Unusable, sqlite3_errmsg(db));
    }
    return fail(FileState::Damaged, shapeProblem);
  }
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

struct MovedAside {
  fs::path path;
  std::string error;  // empty when the file and its companions all moved
};

// Renames the file and its journal companions to <file>.corrupt-<UTC time>,
// adding -1, -2, ... when that name is taken. Nothing is overwritten or deleted.
MovedAside MoveAside(const fs::path& file) {
  const std::string base = file.native() + ".corrupt-" + UtcStamp();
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

sqlite3* PrefsFile::Open(const fs::path& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (!ec && !fs::is_directory(dataDir, ec) && !ec) {
    ec = std::make_error_code(std::errc::not_a_directory);
  }
  if (ec) {
    LogOneLine(LogLevel::Warning, "Prefs store: cannot use data directory " + QuotedPath(dataDir) +
                                      " (" + ec.message() + "); " + kInMemoryNote);
    return nullptr;
  }

  const fs::path file = PathIn(dataDir);
  sqlite3* db = nullptr;
  std::string problem;
  FileState state = OpenFile(file, db, problem);
  if (state == FileState::Damaged) {
    const MovedAside aside = MoveAside(file);
    if (!aside.error.empty()) {
      LogOneLine(LogLevel::Error, "Prefs store: " + QuotedPath(file) + " is damaged (" + problem +
                                      ") and " + aside.error + "; " + kInMemoryNote);
      return nullptr;
    }
    LogOneLine(LogLevel::Error, "Prefs store: " + QuotedPath(file) + " is damaged (" + problem +
                                    "); moved it aside to " + QuotedPath(aside.path) +
                                    " and started a fresh store");
    state = OpenFile(file, db, problem);
  }
  if (state != FileState::Ok) {
    LogOneLine(LogLevel::Warning, "Prefs store: cannot open " + QuotedPath(file) +
                                      " in data directory " + QuotedPath(dataDir) + " (" + problem +
                                      "); " + kInMemoryNote);
    return nullptr;
  }

  return db;
}

}  // namespace engine
