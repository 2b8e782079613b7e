/*
 * Forwards static preference calls to one current store. Reads and deletions go to it only if it
 * is set, while setters pass through ForWriting, which creates an in-memory store when needed and
 * owns it in `fallback`.
 */
#include "engine/store/PlayerPrefs.h"

#include <memory>

#include "engine/core/Debug.h"

namespace engine {
namespace {

constinit PrefsStore* current = nullptr;
// The store started by a write made while none was in use.
std::unique_ptr<PrefsStore> fallback;

}  // namespace

// Switching away from the in-memory store destroys it, and its values are not copied to the new
// one. `current` is changed first, so when the old store takes itself out through Forget it no
// longer matches and the new store stays in use.
void PlayerPrefs::Use(PrefsStore* store) {
  if (store == current) return;
  std::unique_ptr<PrefsStore> old = store == fallback.get() ? nullptr : std::move(fallback);
  current = store;
  old.reset();
}

PrefsStore* PlayerPrefs::Current() { return current; }

void PlayerPrefs::Forget(PrefsStore* store) {
  if (current == store) current = nullptr;
}

PrefsStore& PlayerPrefs::ForWriting() {
  if (!current) {
    Debug::LogWarning("PlayerPrefs: no store in use; keeping values in memory only");
    fallback = PrefsStore::InMemory();
    current = fallback.get();
  }
  return *current;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return current ? current->GetInt(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) { ForWriting().SetInt(key, value); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return current ? current->GetFloat(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) { ForWriting().SetFloat(key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return current ? current->GetString(key, defaultValue) : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  ForWriting().SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) { return current && current->HasKey(key); }

// Unlike the setters, deletion starts no in-memory store: without a store there is nothing to
// remove.
void PlayerPrefs::DeleteKey(std::string_view key) {
  if (current) current->DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
  if (current) current->DeleteAll();
}

}  // namespace engine
