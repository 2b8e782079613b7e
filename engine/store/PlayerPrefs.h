#pragma once
// The game's door to the persistent key-value store: static calls that forward
// to the store the app put in use with Use(). The store is not owned here; a
// store that is destroyed while in use takes itself out.
//
// With no store in use, reads return their default and the first write starts
// an in-memory store (one log line), so code run without a data directory,
// such as a test world, keeps working instead of crashing.
//
// Main thread only, like PrefsStore.
#include <string>
#include <string_view>

// Current() hands out the store itself, for Raw() and the rest of its API.
#include "engine/store/PrefsStore.h"

namespace engine {

class PlayerPrefs {
 public:
  static void Use(PrefsStore* store);  // null: none
  static PrefsStore* Current();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

 private:
  friend class PrefsStore;
  static void Forget(PrefsStore* store);
  static PrefsStore& ForWriting();
};

}  // namespace engine
