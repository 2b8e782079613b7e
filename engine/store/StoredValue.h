#pragma once
// One stored setting: its key and its default, declared once beside the code
// that owns it. Reads and writes go straight to the store, uncached.
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/store/PlayerPrefs.h"

namespace engine {

template <typename T>
struct StoredValue {
  static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>);
  std::string_view key;
  T defaultValue;

  T Get() const {
    if constexpr (std::is_same_v<T, int>) return PlayerPrefs::GetInt(key, defaultValue);
    else if constexpr (std::is_same_v<T, float>) return PlayerPrefs::GetFloat(key, defaultValue);
    else return PlayerPrefs::GetString(key, defaultValue);
  }
  void Set(const T& value) const {
    if constexpr (std::is_same_v<T, int>) PlayerPrefs::SetInt(key, value);
    else if constexpr (std::is_same_v<T, float>) PlayerPrefs::SetFloat(key, value);
    else PlayerPrefs::SetString(key, value);
  }
};

}  // namespace engine
