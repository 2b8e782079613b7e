#pragma once
// The persistent key-value store: the player's settings and progress, kept in
// one SQLite file (prefs.sqlite in the data directory), one row per key in
//   prefs(key TEXT PRIMARY KEY NOT NULL,
//         type TEXT NOT NULL CHECK(type IN ('int','float','string')),
//         value NOT NULL)
// PrefsStore owns the connection and its prepared statements; PrefsFile finds,
// checks and opens the file for it; PlayerPrefs is the static facade the game
// calls, forwarding to whichever store the app put in use.
//
// Reads take a default and return it when the key is missing or holds another
// type. A row whose value doesn't fit its type (an int beyond 32 bits, a value
// whose SQLite type disagrees with the type column) also reads as the default
// and is reported once per key. Nothing is cached: every read asks the file.
//
// Every write is its own committed transaction (WAL journal, synchronous=FULL),
// so once a setter returns the value survives a crash or a kill. A store file
// that is damaged is moved aside (never deleted) and a fresh one started with
// the valid rows it still held; another program's database is moved aside
// too. A file that can be read but not written (a read-only folder, a full
// disk) is read into memory; a data directory that can't be used, or a write
// that fails at run time, leaves the store running in memory. Each of these is
// one log line; none raises an error to the caller.
//
// Main thread only: the game touches the store from the engine's main thread,
// so there are no locks. Do not share one store between threads.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct PrefValue {
  enum class Type { Int, Float, String };
  Type type = Type::Int;
  long long intValue = 0;
  double floatValue = 0;
  std::string stringValue;
};

class PrefsStore {
 public:
  // Opens or creates dataDir/prefs.sqlite, creating the directory if missing.
  // Never fails: falls back to a fresh file or to memory, and logs why.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dataDir);
  static std::unique_ptr<PrefsStore> InMemory();

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  void SetFloat(std::string_view key, float value);  // NaN is refused
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // The stored row as it is, for tools and scripts; empty when the key is
  // missing or its value disagrees with its type column.
  std::optional<PrefValue> Raw(std::string_view key) const;

  // The store file; empty while the store runs in memory.
  const std::filesystem::path& File() const { return file_; }
  bool InMemoryOnly() const { return file_.empty(); }

 private:
  PrefsStore() = default;

  struct Change;

  bool Attach(sqlite3* db, const std::filesystem::path& file);
  void Close();
  int Execute(const Change& change, std::string& error);
  // Runs a change; when the file refuses it, moves the store to memory and retries.
  void Write(const Change& change);
  bool FileMoved() const;
  bool MoveToMemory();  // true when the stored values came along
  int RowCount() const;
  void WarnOnce(std::string_view key, std::string_view problem) const;
  void Written(std::string_view key, bool all);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::filesystem::path file_;
  // Keys already reported as unreadable, so a value read every frame is
  // reported once rather than every frame.
  mutable std::unordered_set<std::string> warnedKeys_;
};

}  // namespace engine
