#pragma once
// A family of stored values, one key per index: head + prefix + index +
// suffix, the index in plain decimal ("EASY" + "Level" + 2 + "Unlocked").
// Declared once with its default beside the code that owns it, like
// engine::StoredValue; reads and writes go straight to the store.
#include <string>
#include <string_view>

#include "engine/store/StoredValue.h"

namespace game {

template <typename T>
struct IndexedStoredValue {
  std::string_view prefix;
  std::string_view suffix;
  T defaultValue;

  std::string Key(int index, std::string_view head = {}) const {
    std::string key;
    key.reserve(head.size() + prefix.size() + suffix.size() + 11);
    key.append(head).append(prefix).append(std::to_string(index)).append(suffix);
    return key;
  }
  T Get(int index, std::string_view head = {}) const {
    const std::string key = Key(index, head);
    return engine::StoredValue<T>{key, defaultValue}.Get();
  }
  void Set(int index, const T& value, std::string_view head = {}) const {
    const std::string key = Key(index, head);
    engine::StoredValue<T>{key, defaultValue}.Set(value);
  }
};

}  // namespace game
