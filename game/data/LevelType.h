#pragma once
// The game modes; their names are part of the level store keys.
#include <cstdint>

namespace game {

enum class LevelType : int32_t { FREE = 0, EASY = 1, HARD = 2 };

inline const char* LevelTypeName(LevelType type) {
  switch (type) {
    case LevelType::FREE: return "FREE";
    case LevelType::EASY: return "EASY";
    case LevelType::HARD: return "HARD";
  }
  return "FREE";
}

}  // namespace game
