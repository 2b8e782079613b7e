#pragma once
// The graphics quality the player picks; each maps to one of the engine's
// six quality presets.
#include <cstdint>

namespace game {

enum class QualityType : int32_t { LOW = 1, MEDIUM = 2, HIGH = 3 };

// LOW -> 1, MEDIUM -> 3, HIGH -> 5.
constexpr int EngineQualityLevel(QualityType quality) { return 2 * static_cast<int>(quality) - 1; }

}  // namespace game
