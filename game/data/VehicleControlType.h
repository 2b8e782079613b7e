#pragma once
// The player's steering method.
#include <cstdint>

namespace game {

enum class VehicleControlType : int32_t { BUTTONS = 1, STEERING = 2, TILT = 3 };

}  // namespace game
