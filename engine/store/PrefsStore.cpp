/*
 * Turns typed gets and sets into runs of four prepared statements on one SQLite connection. A
 * setter fills a Change and hands it to Write, which runs it through Execute; when the file
 * refuses it, MoveToMemory copies the rows into a memory database, Attach prepares the statements
 * again there, and the same Change is replayed. The typed getters go through Raw, which checks a
 * row's type column against the value SQLite holds. An empty file_ marks memory mode, and
 * warnedKeys_ silences repeated reports about a key until that key is written.
 */
#include "engine/store/PrefsStore.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/store/PlayerPrefs.h"
#include "engine/store/PrefsFile.h"
#include "engine/store/PrefsLog.h"

namespace fs = std::filesystem;

namespace engine {

using namespace prefslog;

// One write as the setters describe it, so it can be replayed on the memory
// store when the file refuses it.
struct PrefsStore::Change {
  enum class Op { Upsert, Delete, DeleteAll };
  Op op = Op::Upsert;
  // Both views borrow the setter's arguments, so a Change must not outlive the call that built it.
  std::string_view key;
  // Execute binds only the value field this selects and ignores the other two.
  PrefValue::Type type = PrefValue::Type::Int;
  long long intValue = 0;
  double floatValue = 0;
  std::string_view stringValue;
};

namespace {

std::string Number(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", value);
  return buf;
}

// An empty view may carry a null pointer, which SQLite would bind as NULL.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must stay valid until
  // Finish clears the binding.
  sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

// Call after every step: the reset ends the statement's hold on the database, and clearing the
// bindings drops pointers into the caller's text.
void Finish(sqlite3_stmt* stmt) {
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

const char* SqlTypeName(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "an integer";
    case SQLITE_FLOAT:
      return "a real";
    case SQLITE_TEXT:
      return "a text";
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "a null";
  }
}

// These words go into the type column, where the table's CHECK accepts no others, and Raw compares
// against the same three. Change them in all three places together.
const char* TypeName(PrefValue::Type type) {
  switch (type) {
    case PrefValue::Type::Int:
      return "int";
    case PrefValue::Type::Float:
      return "float";
    case PrefValue::Type::String:
      return "string";
  }
  return "";
}

sqlite3* OpenMemoryDb() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // A failed open can still hand back a connection that needs closing; closing null does
    // nothing.
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  return db;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
  std::unique_ptr<PrefsStore> store(new PrefsStore());
  // When this fails the store is still returned, with null statements: reads then give their
  // defaults and each write logs an error.
  if (!store->Attach(OpenMemoryDb(), {})) {
    LogOneLine(LogLevel::Error,
               "Prefs store: could not create an in-memory store; nothing will be kept");
  }
  return store;
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& dataDir) {
  const PrefsFile::Opened opened = PrefsFile::Open(dataDir);
  if (!opened.db) return InMemory();
  const fs::path file = PrefsFile::PathIn(dataDir);
  std::unique_ptr<PrefsStore> store(new PrefsStore());
  if (opened.readOnly) {
    // Attach the file only to copy it: every write goes to memory, none is
    // tried on the file again.
    store->db_ = opened.db;
    store->file_ = file;
    // Attach is skipped above because it would run CREATE TABLE on the file. MoveToMemory ends by
    // attaching the memory database, which closes the read-only connection and empties file_.
    const bool copied = store->MoveToMemory();
    const int rows = copied ? store->RowCount() : 0;
    LogOneLine(LogLevel::Warning,
               "Prefs store: cannot write " + QuotedPath(file) + " (" + opened.problem + "); " +
                   (copied ? "read its " + std::to_string(rows) + " values, which " + kInMemoryNote
                           : "could not read its values either; " + std::string(kInMemoryNote)));
    return store;
  }
  // A failed Attach has already closed the connection, so this store can simply be dropped for a
  // memory one.
  if (!store->Attach(opened.db, file)) {
    LogOneLine(LogLevel::Warning, "Prefs store: cannot write " + QuotedPath(file) +
                                      " in data directory " + QuotedPath(dataDir) + "; " +
                                      kInMemoryNote);
    return InMemory();
  }
  return store;
}

int PrefsStore::RowCount() const {
  sqlite3_stmt* stmt = nullptr;
  int rows = 0;
  if (db_ && sqlite3_prepare_v2(db_, "SELECT count(*) FROM prefs", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    rows = sqlite3_column_int(stmt, 0);
  }
  sqlite3_finalize(stmt);
  return rows;
}

PrefsStore::~PrefsStore() {
  PlayerPrefs::Forget(this);
  Close();
}

// Takes ownership of db, even on failure, when it is closed again. The store ends up with all four
// statements or with none. The file argument must not refer to file_, since Close clears that
// first.
bool PrefsStore::Attach(sqlite3* db, const fs::path& file) {
  Close();
  db_ = db;
  file_ = file;
  if (!db_) return false;
  auto prepare = [this](const char* sql, sqlite3_stmt*& stmt) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) == SQLITE_OK;
  };
  // The table has to exist before the statements are prepared, because SQLite resolves table names
  // at that point. The upsert replaces type and value together, so a key changing from int 5 to
  // string 'hi' stays one consistent row.
  const bool ok = sqlite3_exec(db_, PrefsFile::kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK &&
                  prepare("SELECT type, value FROM prefs WHERE key = ?1", select_) &&
                  prepare(
                      "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                      upsert_) &&
                  prepare("DELETE FROM prefs WHERE key = ?1", delete_) &&
                  prepare("DELETE FROM prefs", deleteAll_);
  if (!ok) Close();
  return ok;
}

// Statements go first, since sqlite3_close refuses to close a connection that still has any.
// Everything is nulled, so a second call does nothing and later reads find no statement to run.
void PrefsStore::Close() {
  for (sqlite3_stmt** stmt : {&select_, &upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
  file_.clear();
}

// The result tells only whether the rows were copied. The old connection is the source, so it must
// stay open until the backup is finished.
bool PrefsStore::MoveToMemory() {
  sqlite3* memory = OpenMemoryDb();
  bool copied = false;
  if (memory && db_) {
    if (sqlite3_backup* backup = sqlite3_backup_init(memory, "main", db_, "main")) {
      // Passing -1 copies all pages in one step; any result but SQLITE_DONE counts as a failed
      // copy.
      copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
      sqlite3_backup_finish(backup);
    }
  }
  // A half-copied database is worse than an empty one.
  if (!copied && memory)
    sqlite3_exec(memory, "DROP TABLE IF EXISTS prefs", nullptr, nullptr, nullptr);
  // Closes the old connection, and creates an empty prefs table if the copy failed.
  Attach(memory, {});
  return copied;
}

// Returns SQLITE_OK, or SQLite's code with error filled in. It uses whichever statements Attach
// prepared last, which is why Write can run one Change on the file and then on memory.
int PrefsStore::Execute(const Change& change, std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  switch (change.op) {
    case Change::Op::Upsert:
      stmt = upsert_;
      break;
    case Change::Op::Delete:
      stmt = delete_;
      break;
    case Change::Op::DeleteAll:
      stmt = deleteAll_;
      break;
  }
  if (!stmt) {
    error = "no store is open";
    return SQLITE_MISUSE;
  }
  if (change.op != Change::Op::DeleteAll) BindText(stmt, 1, change.key);
  if (change.op == Change::Op::Upsert) {
    BindText(stmt, 2, TypeName(change.type));
    switch (change.type) {
      case PrefValue::Type::Int:
        sqlite3_bind_int64(stmt, 3, change.intValue);
        break;
      case PrefValue::Type::Float:
        sqlite3_bind_double(stmt, 3, change.floatValue);
        break;
      case PrefValue::Type::String:
        BindText(stmt, 3, change.stringValue);
        break;
    }
  }
  // No transaction is opened around the step, so SQLite commits the change by itself before
  // returning.
  int rc = sqlite3_step(stmt);
  // Read the message before any further call on the connection can replace it.
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
  Finish(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// If SQLite can't answer, the file counts as not moved and the write is tried as usual.
bool PrefsStore::FileMoved() const {
  int moved = 0;
  return db_ && sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
         moved != 0;
}

void PrefsStore::Write(const Change& change) {
  std::string error;
  // A removed or renamed file still takes writes on POSIX, and loses them at exit.
  if (!InMemoryOnly() && FileMoved()) {
    error = "the file was removed or moved";
  } else if (Execute(change, error) == SQLITE_OK) {
    Written(change.key, change.op == Change::Op::DeleteAll);
    return;
  }
  const std::string what = change.op == Change::Op::Upsert   ? "save " + Quoted(change.key)
                           : change.op == Change::Op::Delete ? "delete " + Quoted(change.key)
                                                             : std::string("delete all keys");
  // Memory has nothing further to fall back to, so the failure is logged and the change dropped.
  if (InMemoryOnly()) {
    LogOneLine(LogLevel::Error, "Prefs store: could not " + what + " in memory (" + error + ")");
    return;
  }
  // Copied for the log line below, because MoveToMemory clears file_.
  const fs::path file = file_;
  const bool copied = MoveToMemory();
  std::string retryError;
  // The setter hasn't returned yet, so the views inside change are still valid for this second
  // try.
  const bool kept = Execute(change, retryError) == SQLITE_OK;
  if (kept) Written(change.key, change.op == Change::Op::DeleteAll);
  LogOneLine(LogLevel::Error, "Prefs store: could not " + what + " to " + QuotedPath(file) + " (" +
                                  error + "); the store runs in memory from now on" +
                                  (copied ? "" : ", earlier values could not be copied") +
                                  (kept ? "" : ", and the change was lost (" + retryError + ")") +
                                  "; changes are lost at exit");
}

// Insert reports true only for a key not yet in the set, so later calls for it stay silent.
void PrefsStore::WarnOnce(std::string_view key, std::string_view problem) const {
  if (warnedKeys_.insert(std::string(key)).second) {
    LogOneLine(LogLevel::Warning, "Prefs store: key " + Quoted(key) + " " + std::string(problem) +
                                      "; reading the default");
  }
}

// A new write may have mended the row, so its key is forgotten and a later bad value gets reported
// again. The early return spares building a string on ordinary writes.
void PrefsStore::Written(std::string_view key, bool all) {
  if (warnedKeys_.empty()) return;
  if (all) {
    warnedKeys_.clear();
  } else {
    warnedKeys_.erase(std::string(key));
  }
}

std::optional<PrefValue> PrefsStore::Raw(std::string_view key) const {
  if (!select_) return std::nullopt;
  BindText(select_, 1, key);
  std::optional<PrefValue> result;
  std::string problem;
  const int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    const unsigned char* typeText = sqlite3_column_text(select_, 0);
    const std::string type = typeText ? reinterpret_cast<const char*>(typeText) : "";
    const int valueType = sqlite3_column_type(select_, 1);
    PrefValue value;
    // SQLITE_NULL doubles as the mark for an unknown type, as none of the three known types maps
    // to it.
    int wanted = SQLITE_NULL;
    if (type == "int") {
      value.type = PrefValue::Type::Int;
      wanted = SQLITE_INTEGER;
    } else if (type == "float") {
      value.type = PrefValue::Type::Float;
      // The value column has no declared type, so SQLite keeps a bound 2.0 as a real instead of
      // converting it to an integer, and saved floats pass this check.
      wanted = SQLITE_FLOAT;
    } else if (type == "string") {
      value.type = PrefValue::Type::String;
      wanted = SQLITE_TEXT;
    }
    if (wanted == SQLITE_NULL) {
      problem = "has the unknown type " + Quoted(type);
    } else if (valueType != wanted) {
      // A row of type int holding 2.5 gives "has type 'int' but holds a real value".
      problem = "has type '" + type + "' but holds " + SqlTypeName(valueType) + " value";
    } else {
      switch (value.type) {
        case PrefValue::Type::Int:
          value.intValue = sqlite3_column_int64(select_, 1);
          break;
        case PrefValue::Type::Float:
          value.floatValue = sqlite3_column_double(select_, 1);
          break;
        case PrefValue::Type::String: {
          const unsigned char* text = sqlite3_column_text(select_, 1);
          // The length comes from SQLite rather than a terminator, so zero bytes inside the string
          // survive.
          value.stringValue.assign(reinterpret_cast<const char*>(text),
                                   static_cast<size_t>(sqlite3_column_bytes(select_, 1)));
          break;
        }
      }
      result = std::move(value);
    }
  } else if (rc != SQLITE_DONE) {
    problem = std::string("could not be read (") + sqlite3_errmsg(db_) + ")";
  }
  // The reset invalidates the column pointers, so the value and any error text are copied out
  // before it.
  Finish(select_);
  if (!problem.empty()) WarnOnce(key, problem);
  return result;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
  const std::optional<PrefValue> value = Raw(key);
  // A sound row of another type gives the default without a warning, and nothing is converted: a
  // stored float 2.0 is not read as 2.
  if (!value || value->type != PrefValue::Type::Int) return defaultValue;
  // Raw keeps the full 64 bits, so 3000000000 reaches this test and is reported instead of being
  // cut down by the cast.
  if (value->intValue < INT_MIN || value->intValue > INT_MAX) {
    WarnOnce(key, "holds " + std::to_string(value->intValue) + ", outside the 32-bit int range");
    return defaultValue;
  }
  return static_cast<int>(value->intValue);
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  const std::optional<PrefValue> value = Raw(key);
  if (!value || value->type != PrefValue::Type::Float) return defaultValue;
  const double stored = value->floatValue;
  // A finite 1e39 exceeds FLT_MAX, and casting it would be undefined. Infinities are let through
  // because float can hold them.
  if (std::isfinite(stored) && std::fabs(stored) > FLT_MAX) {
    WarnOnce(key, "holds " + Number(stored) + ", outside the float range");
    return defaultValue;
  }
  return static_cast<float>(stored);
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::optional<PrefValue> value = Raw(key);
  if (!value || value->type != PrefValue::Type::String) return std::string(defaultValue);
  return std::move(value->stringValue);
}

// Looks only for the row, so it can be true for a key whose value the getters reject. A failed
// read counts as absent and isn't logged.
bool PrefsStore::HasKey(std::string_view key) const {
  if (!select_) return false;
  BindText(select_, 1, key);
  const bool found = sqlite3_step(select_) == SQLITE_ROW;
  Finish(select_);
  return found;
}

void PrefsStore::SetInt(std::string_view key, int value) {
  Change change;
  change.key = key;
  change.type = PrefValue::Type::Int;
  change.intValue = value;
  Write(change);
}

void PrefsStore::SetFloat(std::string_view key, float value) {
  // SQLite turns NaN into NULL, which the table refuses.
  if (std::isnan(value)) {
    LogOneLine(LogLevel::Warning, "Prefs store: refused to save NaN under key " + Quoted(key) +
                                      "; the stored value is unchanged");
    return;
  }
  Change change;
  change.key = key;
  change.type = PrefValue::Type::Float;
  // Widening to double is exact, so GetFloat returns the very same float.
  change.floatValue = value;
  Write(change);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  Change change;
  change.key = key;
  change.type = PrefValue::Type::String;
  change.stringValue = value;
  Write(change);
}

// Deleting a missing key succeeds in SQLite, so it logs nothing.
void PrefsStore::DeleteKey(std::string_view key) {
  Change change;
  change.op = Change::Op::Delete;
  change.key = key;
  Write(change);
}

// The key stays empty, as this statement has no parameter to bind; success clears every remembered
// warning.
void PrefsStore::DeleteAll() {
  Change change;
  change.op = Change::Op::DeleteAll;
  Write(change);
}

}  // namespace engine
