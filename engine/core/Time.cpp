/*
 * Gives static access to the current world's TimeState, so a world must be current. Values are
 * kept as double and narrowed to float on return, except timeAsDouble and the frame count.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {
namespace {
TimeState& T() { return World::Current().time(); }
}  // namespace

float Time::timeScale() { return static_cast<float>(T().timeScale); }
// NaN fails the comparison too and becomes 0.
void Time::timeScale(float value) { T().timeScale = value > 0 ? value : 0.0; }
float Time::deltaTime() {
  return static_cast<float>(T().inFixedStep ? T().fixedDeltaTime : T().deltaTime);
}
float Time::unscaledDeltaTime() { return static_cast<float>(T().unscaledDeltaTime); }
// Code shared by Update and FixedUpdate gets the clock that matches its step.
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
double Time::timeAsDouble() { return T().time; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtimeSinceStartup); }
float Time::realtimeDeltaTime() { return static_cast<float>(T().realtimeDeltaTime); }
float Time::fixedDeltaTime() { return static_cast<float>(T().fixedDeltaTime); }
void Time::fixedDeltaTime(float value) {
  // Zero, negative and NaN values are ignored, and the previous step stays.
  if (value > 0) T().fixedDeltaTime = value;
}
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
uint64_t Time::frameCount() { return T().frameCount; }

}  // namespace engine
