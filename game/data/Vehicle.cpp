/*
 * Looks the prefab up by name on each call, caching nothing.
 */
#include "game/data/Vehicle.h"

#include "engine/core/Prefab.h"

namespace game {

const engine::Prefab* Vehicle::FindTemplate() const { return engine::Prefab::Find(vehicleTemplate); }

}  // namespace game
