/*
 * Fetches the settings from the current world, so each world has its own.
 */
#include "engine/vehicle/VehicleSettings.h"

#include "engine/core/World.h"

namespace engine {

VehicleSettings& VehicleSettings::Get() { return World::Current().Subsystem<VehicleSettings>(); }

}  // namespace engine
