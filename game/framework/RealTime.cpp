/*
 * Both readings come straight from the engine's real-time clock; nothing is kept here.
 */
#include "game/framework/RealTime.h"

#include "engine/core/Time.h"

namespace game {

float RealTime::time() { return engine::Time::realtimeSinceStartup(); }
float RealTime::deltaTime() { return engine::Time::realtimeDeltaTime(); }

}  // namespace game
